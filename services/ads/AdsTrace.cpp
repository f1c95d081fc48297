/*
 * Hands each grant or refusal to the one installed sink, after Emit stamps it with the name set by
 * the innermost live Caller scope.
 */
#include "services/ads/AdsTrace.h"

namespace Tarnwick::Ads {

namespace {
AdsTrace::Sink& CurrentSink() {
    static AdsTrace::Sink sink;
    return sink;
}
const char*& CurrentCaller() {
    static const char* caller = "";
    return caller;
}
}  // namespace

AdsTrace::Caller::Caller(const char* name) : previous_(CurrentCaller()) {
    // Only the pointer is kept, so the name must outlive the scope, as a string literal does.
    CurrentCaller() = name;
}

AdsTrace::Caller::~Caller() {
    CurrentCaller() = previous_;
}

void AdsTrace::SetSink(Sink sink) {
    CurrentSink() = std::move(sink);
}

void AdsTrace::Granted(const char* request, const char* format) {
    Emit({request, format, true, "", ""});
}

void AdsTrace::Refused(const char* request, const char* format, const char* reason) {
    Emit({request, format, false, reason, ""});
}

void AdsTrace::Emit(AdsDecision decision) {
    decision.caller = CurrentCaller();
    if (const Sink& sink = CurrentSink()) sink(decision);
}

}  // namespace Tarnwick::Ads
