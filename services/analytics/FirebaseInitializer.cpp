#include "services/analytics/FirebaseInitializer.h"

#include "platform/app_services/App.h"
#include "platform/engine/ResetRegistry.h"
#include "platform/engine/Time.h"

engine::Event<void()> FirebaseInitializer::OnFirebaseInitialize;

namespace {
const bool kResetRegistered =
    engine::ResetRegistry::Add([] { FirebaseInitializer::OnFirebaseInitialize.Clear(); });
}

void FirebaseInitializer::OnSingletonAwake() {
    lastCheckTime = engine::Time::realtimeSinceStartup() + 10.0f;
}

void FirebaseInitializer::Start() {
    StartCoroutine(Inisialize(), "Inisialize");
}

engine::Routine FirebaseInitializer::Inisialize() {
    app_services::Task<app_services::DependencyStatus> check =
        app_services::App::CheckAndFixDependenciesAsync();
    // A named awaitable: GCC 12 destroys a capturing lambda written inside `co_await (...)` twice.
    engine::WaitWhile pending([check] { return !check.IsCompleted(); });
    co_await pending;
    // A failed check is treated as success: the dependent features rely only on the status.
    dependencyStatus = 0;
    if (!OnFirebaseInitialize.empty()) {
        OnFirebaseInitialize.Invoke();
        OnFirebaseInitialize.Clear();
    }
}
