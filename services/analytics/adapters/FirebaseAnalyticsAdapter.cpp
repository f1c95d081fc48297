/*
 * Sends events to the app-services analytics once the dependency check is over. Start either
 * initialises at once or subscribes to FirebaseInitializer's event; InitializeFirebase then
 * switches collection on and sets inited, which Ready tests before each event. Events sent earlier
 * are dropped, not kept for later.
 */
#include "services/analytics/adapters/FirebaseAnalyticsAdapter.h"

#include "platform/app_services/Analytics.h"
#include "platform/engine/Log.h"
#include "platform/engine/SystemInfo.h"
#include "services/analytics/FirebaseInitializer.h"

namespace Tarnwick::Analytics::Adapter {

using app_services::Analytics;

void FirebaseAnalyticsAdapter::Start() {
    if (inited) return;
    if (FirebaseInitializer::Instance()->dependencyStatus == 0)
        InitializeFirebase();
    else
        FirebaseInitializer::OnFirebaseInitialize.Add({this, &FirebaseAnalyticsAdapter::InitializeFirebase});
}

// The event holds a pointer to this component, so one destroyed before the check ends has to take
// its handler out.
void FirebaseAnalyticsAdapter::OnDestroy() {
    FirebaseInitializer::OnFirebaseInitialize.Remove({this, &FirebaseAnalyticsAdapter::InitializeFirebase});
}

void FirebaseAnalyticsAdapter::InitializeFirebase() {
    FirebaseInitializer::OnFirebaseInitialize.Remove({this, &FirebaseAnalyticsAdapter::InitializeFirebase});
    // A repeated call stops here and does not set up the SDK again.
    if (inited) return;
    Analytics::SetAnalyticsCollectionEnabled(true);
    Analytics::SetUserId(engine::SystemInfo::deviceUniqueIdentifier());
    // Set last, so no event passes Ready before collection is on and the user id is set.
    inited = true;
}

// Each refused event logs its own error, so early senders show up in the log.
bool FirebaseAnalyticsAdapter::Ready() const {
    if (!inited) engine::Log::Error(kNotInitialized);
    return inited;
}

void FirebaseAnalyticsAdapter::SendEvent(const std::string& eventName, const std::string& valueName,
                                         const std::string& value) {
    if (Ready()) Analytics::LogEvent(eventName, valueName, value);
}

void FirebaseAnalyticsAdapter::SendEvent(const std::string& eventName, const std::string& valueName,
                                         int32_t value) {
    if (Ready()) Analytics::LogEvent(eventName, valueName, value);
}

void FirebaseAnalyticsAdapter::SendEvent(const std::string& eventName) {
    if (Ready()) Analytics::LogEvent(eventName);
}

void FirebaseAnalyticsAdapter::SendEvent(const std::string& eventName,
                                         const std::vector<app_services::Parameter>& parameters) {
    if (Ready()) Analytics::LogEvent(eventName, parameters);
}

}  // namespace Tarnwick::Analytics::Adapter
