/*
 * Turns each grant or refusal into an AdsDecision and hands it synchronously to the one installed
 * sink.
 */
#include "services/ads/AdsTrace.h"

namespace Tarnwick::Ads {

namespace {
AdsTrace::Sink& CurrentSink() {
    // Built on first use, so a sink can be set even during static initialisation.
    static AdsTrace::Sink sink;
    return sink;
}
}  // namespace

void AdsTrace::SetSink(Sink sink) {
    CurrentSink() = std::move(sink);
}

void AdsTrace::Granted(const char* request, const char* format) {
    Emit({request, format, true, ""});
}

void AdsTrace::Refused(const char* request, const char* format, const char* reason) {
    Emit({request, format, false, reason});
}

void AdsTrace::Emit(AdsDecision decision) {
    // An empty sink tests false, and the decision is dropped.
    if (const Sink& sink = CurrentSink()) sink(decision);
}

}  // namespace Tarnwick::Ads
