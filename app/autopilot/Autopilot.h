#pragma once
#include <memory>
#include <string>

#include "app/autopilot/AdEventLog.h"
#include "app/autopilot/Observer.h"
#include "app/autopilot/Transcript.h"
#include "platform/engine/Behaviour.h"

namespace app {

class SessionPlan;

// Plays a whole session as a player would: presses on-screen controls through pointer input,
// drives with the keyboard's keys, lets ads run and closes them, and writes a transcript.
// `--autoplay career[:LEVEL] | endless[:SECONDS] | tour | player:PROFILE[:SECONDS]`.
class Autopilot : public engine::Behaviour {
public:
    // Parses the mode and puts the autopilot on a persistent object; null with `error` set
    // for a mode it does not know.
    static Autopilot* Launch(const std::string& request, std::string& error);
    // The session plan `request` asks for, or null with `error` set (the parsing of Launch).
    static std::shared_ptr<SessionPlan> Plan(const std::string& request, std::string& error);

    bool finished() const { return finished_; }
    int exitCode() const { return succeeded_ ? 0 : 1; }

    void Start() override;
    void Update() override;

    // Ends the session (the first call wins).
    void Finish(bool reachedGoal, const std::string& reason);
    Transcript& transcript() { return transcript_; }
    // `--ad-events FILE`: the session's ad events as JSON lines; false with `error` set when the
    // file cannot be written.
    bool OpenEventLog(const std::string& path, std::string& error);
    AdEventLog& events() { return events_; }
    Observer& observer() { return observer_; }

    std::shared_ptr<SessionPlan> plan;

private:
    void CloseAdsAsAViewer();

    Transcript transcript_;
    Observer observer_{transcript_};
    AdEventLog events_;
    bool finished_ = false;
    bool succeeded_ = false;
};

}  // namespace app
