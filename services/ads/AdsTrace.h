#pragma once
#include <functional>
#include <string>

namespace Tarnwick::Ads {

// What the ads layer decided when a surface asked for an ad: the request, its format, and why
// it was refused. Tools that study ad pacing subscribe; nothing listens in a normal run.
struct AdsDecision {
    std::string request;  // the operation that asked ("ShowInterstitial", "ShowBanner", ...)
    std::string format;   // "interstitial", "rewarded", "app-open", "banner"
    bool granted = false;
    std::string reason;  // why it was refused; empty when granted
    std::string caller;  // the surface that asked on the player's behalf ("resume", "countdown"), or empty
};

class AdsTrace {
public:
    using Sink = std::function<void(const AdsDecision&)>;
    // One sink at a time (main thread); empty stops the trace.
    static void SetSink(Sink sink);
    static void Granted(const char* request, const char* format);
    static void Refused(const char* request, const char* format, const char* reason);

    // Names the surface behind the requests made while it lives (they nest; the innermost wins),
    // so a study can tell a resume's interstitial from the level's own.
    class Caller {
    public:
        explicit Caller(const char* name);
        ~Caller();
        Caller(const Caller&) = delete;
        Caller& operator=(const Caller&) = delete;

    private:
        const char* previous_;
    };

private:
    static void Emit(AdsDecision decision);
};

}  // namespace Tarnwick::Ads
