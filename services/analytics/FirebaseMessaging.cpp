/*
 * Marks the component ready once the services start-up check has ended, at once or through the
 * start-up event, and leaves that event when it fires or the component goes. Separately, two
 * routines add a delayed reward to the stored total.
 */
#include "services/analytics/FirebaseMessaging.h"

#include "platform/engine/Settings.h"
#include "services/analytics/FirebaseInitializer.h"
#include "services/core/ServiceKeys.h"

namespace {
void AddEarning(int32_t money) {
    engine::Settings::SetInt(Tarnwick::ServiceKeys::kEarning,
                             engine::Settings::GetInt(Tarnwick::ServiceKeys::kEarning, 0) + money);
}
}  // namespace

void FirebaseMessaging::Start() {
    if (inited) return;
    // The event is cleared after its one raise, so subscribing once the check has ended would
    // never be answered; the status test covers that case.
    if (FirebaseInitializer::Instance()->dependencyStatus == 0)
        InitializeFirebase();
    else
        FirebaseInitializer::OnFirebaseInitialize.Add({this, &FirebaseMessaging::InitializeFirebase});
}

// The start-up event holds this component; a component that goes first must leave it.
void FirebaseMessaging::OnDestroy() {
    FirebaseInitializer::OnFirebaseInitialize.Remove({this, &FirebaseMessaging::InitializeFirebase});
}

void FirebaseMessaging::InitializeFirebase() {
    FirebaseInitializer::OnFirebaseInitialize.Remove({this, &FirebaseMessaging::InitializeFirebase});
    inited = true;
}

engine::Routine FirebaseMessaging::WaitAndAddMoney(float waitTime, int32_t money) {
    co_await engine::WaitForSeconds(waitTime);
    AddEarning(money);
}

engine::Routine FirebaseMessaging::WaitAndAddGems(float waitTime, int32_t money) {
    co_await engine::WaitForSeconds(waitTime);
    AddEarning(money);
}
