#pragma once
#include "platform/engine/Behaviour.h"
#include "platform/engine/ObjectApi.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"

namespace Tarnwick {

// The service singletons' shared start-up. `Instance()` returns the live instance, else takes one
// from the loaded scenes, else creates a scene object named `T::kObjectName` carrying one, and in
// the last two cases runs the start-up step at once. The step is guarded by `isAwakeDone`; a
// second instance (one a later scene brings) disables and destroys itself, so the first keeps its
// state. `T` derives from `Singleton<T>` and puts its own first-time work in `OnSingletonAwake()`.
template <class T, bool PersistAcrossLoads = true>
class Singleton : public engine::Behaviour {
public:
    // Main loop only: it may create a scene object.
    static T* Instance() {
        if (T* live = sInstance.get()) return live;
        T* candidate = engine::FindObjectOfType<T>();
        if (!candidate) candidate = engine::SceneObject::Create(T::kObjectName)->template AddComponent<T>();
        candidate->StartUp();
        return sInstance ? sInstance.get() : candidate;
    }
    // The registered instance, without creating one.
    static T* Live() { return sInstance.get(); }

    void Awake() override { StartUp(); }

    // The start-up step; a no-op once done.
    void StartUp() {
        OnStartUpAttempt();
        if (sInstance && sInstance.get() != this) {
            // Disabled first so that it never starts or updates before the end-of-frame destroy.
            SetEnabled(false);
            engine::Destroy(this);
            return;
        }
        if (isAwakeDone) return;
        isAwakeDone = true;
        sInstance = static_cast<T*>(this);
        if constexpr (PersistAcrossLoads) engine::DontDestroyOnLoad(gameObject());
        OnSingletonAwake();
    }

    bool isAwakeDone = false;

protected:
    Singleton() = default;
    Singleton(const Singleton& other) : engine::Behaviour(other) {}  // a copy is a new candidate
    virtual void OnSingletonAwake() {}
    // Runs first on every start-up attempt, a duplicate's included.
    virtual void OnStartUpAttempt() {}
    bool IsRegisteredInstance() const { return sInstance.get() == this; }

    // A Ref so that a fresh world (and every test) reads it as empty.
    static inline engine::Ref<T> sInstance;
};

}  // namespace Tarnwick
