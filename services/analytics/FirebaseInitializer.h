#pragma once
#include "platform/engine/Event.h"
#include "platform/engine/Routine.h"
#include "services/core/Singleton.h"

// Runs the hosted app-services SDK's dependency check once per process and announces its end.
// Callers test `dependencyStatus == 0` through `Instance()` and otherwise subscribe to
// `OnFirebaseInitialize`, unsubscribing inside their handler.
class FirebaseInitializer : public Tarnwick::Singleton<FirebaseInitializer> {
public:
    static constexpr const char* kObjectName = "FirebaseInitializer";
    using InitializeAction = engine::Delegate<void()>;

    bool isInitialized() const { return dependencyStatus == 0; }

    void Start() override;

    // Raised once, on the main loop, when the check has finished; cleared afterwards.
    static engine::Event<void()> OnFirebaseInitialize;

    int dependencyStatus = 7;  // unavailable for another reason, until the check ends
    float lastCheckTime = 0;

protected:
    void OnSingletonAwake() override;

private:
    engine::Routine Inisialize();
};
