#pragma once
#include <cstdint>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Routine.h"

// The cloud-messaging component: it waits for the services start-up and offers two delayed
// reward routines as hooks for message-driven rewards (nothing starts them yet).
class FirebaseMessaging : public engine::Behaviour {
public:
    void Start() override;
    void OnDestroy() override;

    void InitializeFirebase();
    // Each waits `waitTime` seconds of game time, then adds `money` to "Earning".
    engine::Routine WaitAndAddMoney(float waitTime, int32_t money);
    engine::Routine WaitAndAddGems(float waitTime, int32_t money);
    void StopToReceiveMessage() {}
    void DebugLog(const char* s) {}

    bool inited = false;
};
