/*
 * Keeps one current dispatcher in sInstance and fans each event out to the adapters on its object.
 * StartUp, reached from Awake or Instance, collects the adapters and settles which dispatcher is
 * current; the SendEvent overloads then all go through AdaptersBypass.
 */
#include "services/analytics/AnalyticsManager.h"

#include <exception>

#include "platform/engine/Log.h"
#include "platform/engine/ObjectApi.h"
#include "platform/engine/SceneObject.h"

namespace Tarnwick::Analytics {

AnalyticsManager* AnalyticsManager::Instance() {
    if (AnalyticsManager* live = sInstance.get()) return live;
    AnalyticsManager* candidate = engine::FindObjectOfType<AnalyticsManager>();
    if (!candidate) candidate = engine::SceneObject::Create(kObjectName)->AddComponent<AnalyticsManager>();
    candidate->StartUp();
    // sInstance can still be empty here: StartUp leaves it alone when the candidate was started
    // before and no older dispatcher is live. The candidate is returned then.
    return sInstance ? sInstance.get() : candidate;
}

void AnalyticsManager::StartUp() {
    // StartUp can run more than once on one object; without the clear, a second run would list
    // each adapter twice and send each event twice.
    adapters.clear();
    for (BaseAnalyticsAdapter* a : gameObject()->GetComponents<BaseAnalyticsAdapter>())
        adapters.emplace_back(a);
    AnalyticsManager* older = sInstance.get();
    if (older && older != this) {
        // The newer dispatcher wins, with the adapters of its own scene.
        engine::Destroy(older->gameObject());
        sInstance = engine::Ref<AnalyticsManager>(this);
    }
    // Covers the first start with no older dispatcher; after a takeover above it only sets the
    // flag.
    if (!isAwakeDone) {
        sInstance = engine::Ref<AnalyticsManager>(this);
        isAwakeDone = true;
    }
}

void AnalyticsManager::AdaptersBypass(const std::function<void(BaseAnalyticsAdapter&)>& action) {
    try {
        // An adapter whose reference has gone null is skipped, and the rest still get the event.
        for (const engine::Ref<BaseAnalyticsAdapter>& a : adapters)
            if (BaseAnalyticsAdapter* adapter = a.get()) action(*adapter);
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("AnalyticsManager: an adapter failed; the event went no further: ") +
                           e.what());
    }
}

void AnalyticsManager::SendEvent(const std::string& eventName, const std::string& valueName,
                                 const std::string& value) {
    // Capturing by reference works because AdaptersBypass calls the lambda before it returns and
    // does not store it.
    AdaptersBypass([&](BaseAnalyticsAdapter& a) { a.SendEvent(eventName, valueName, value); });
}

void AnalyticsManager::SendEvent(const std::string& eventName, const std::string& valueName, int32_t value) {
    AdaptersBypass([&](BaseAnalyticsAdapter& a) { a.SendEvent(eventName, valueName, value); });
}

void AnalyticsManager::SendEvent(const std::string& eventName) {
    AdaptersBypass([&](BaseAnalyticsAdapter& a) { a.SendEvent(eventName); });
}

void AnalyticsManager::SendEvent(const std::string& eventName,
                                 const std::vector<app_services::Parameter>& parameters) {
    AdaptersBypass([&](BaseAnalyticsAdapter& a) { a.SendEvent(eventName, parameters); });
}

}  // namespace Tarnwick::Analytics
