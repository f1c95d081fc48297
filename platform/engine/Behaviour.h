#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"

namespace engine {

class Collider;
class Collision;

// Per-frame moments a behaviour may override; only overriding ones are listed for dispatch.
enum Moment : uint32_t {
    kMomentFixedUpdate = 1u << 0,
    kMomentUpdate = 1u << 1,
    kMomentLateUpdate = 1u << 2,
    kMomentOnGUI = 1u << 3,
    kMomentTriggerEnter = 1u << 4,
    kMomentTriggerStay = 1u << 5,
    kMomentTriggerExit = 1u << 6,
    kMomentCollisionEnter = 1u << 7,
    kMomentApplicationPause = 1u << 8,
};
// The per-frame moments the world calls from a list of the behaviours that override them; a
// list's index is also the moment's bit in Moment.
enum class ListedMoment : int { FixedUpdate = 0, Update = 1, LateUpdate = 2, OnGUI = 3 };
inline constexpr int kListedMoments = 4;
static_assert(kMomentFixedUpdate == 1u << static_cast<int>(ListedMoment::FixedUpdate) &&
              kMomentUpdate == 1u << static_cast<int>(ListedMoment::Update) &&
              kMomentLateUpdate == 1u << static_cast<int>(ListedMoment::LateUpdate) &&
              kMomentOnGUI == 1u << static_cast<int>(ListedMoment::OnGUI));

// A component that can be enabled and receives the lifecycle moments. Overrides of the
// moments must be public so that AddComponent<T> can see which ones a type overrides.
class Behaviour : public Component {
public:
    Behaviour() = default;
    Behaviour(const Behaviour& other);
    ~Behaviour() override = default;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool value);
    bool isActiveAndEnabled() const { return live_; }

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnGUI() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider& other) {}
    virtual void OnTriggerStay(Collider& other) {}
    virtual void OnTriggerExit(Collider& other) {}
    virtual void OnCollisionEnter(Collision& collision) {}
    virtual void OnApplicationPause(bool paused) {}

    // One-shot call of one of this component's own operations after `seconds` of game time.
    template <class T>
    void Invoke(void (T::*method)(), float seconds, std::string name = {}) {
        T* self = static_cast<T*>(this);
        ScheduleInvoke([self, method] { (self->*method)(); }, seconds, -1.0f, std::move(name));
    }
    template <class T>
    void InvokeRepeating(void (T::*method)(), float seconds, float repeatRate, std::string name = {}) {
        T* self = static_cast<T*>(this);
        ScheduleInvoke([self, method] { (self->*method)(); }, seconds, repeatRate, std::move(name));
    }
    void CancelInvoke(const std::string& name);

    // Runs the routine at once up to its first wait; it then resumes from the frame loop.
    RoutineId StartCoroutine(Routine routine, std::string name = {});
    void StopCoroutine(RoutineId id);
    void StopAllCoroutines();

    uint32_t moments() const { return moments_; }

    // For a reference the scene must set, checked once when the component starts: logs an
    // error naming the object, the component and the field when it is empty, so a mis-wired
    // scene shows at once instead of as a silent no-op. Returns whether it is set.
    template <class R>
    bool Required(const R& reference, const char* field) const {
        if (reference) return true;
        ReportMissing(field);
        return false;
    }
    // The same for every entry of a list the scene fills; an empty entry is named with its
    // index ("Levels[3]"). An empty list is the scene's choice and passes.
    template <class R>
    bool RequiredEach(const std::vector<R>& list, const char* field) const {
        bool all = true;
        for (size_t i = 0; i < list.size(); ++i) {
            if (list[i]) continue;
            ReportMissing(std::string(field) + "[" + std::to_string(i) + "]");
            all = false;
        }
        return all;
    }

private:
    void ReportMissing(const std::string& field) const;
    friend class SceneObject;
    friend class World;
    void ScheduleInvoke(std::function<void()> fn, float seconds, float repeat, std::string name);

    bool enabled_ = true;
    bool awoken_ = false;
    bool live_ = false;  // active in hierarchy, enabled, OnEnable called
    bool started_ = false;
    bool startQueued_ = false;
    uint32_t moments_ = 0;
    int32_t listIndex_[kListedMoments] = {-1, -1, -1, -1};
};

// Which per-frame moments T overrides, found at compile time.
template <class T>
constexpr uint32_t MomentsOf() {
    uint32_t m = 0;
#define ENGINE_MOMENT(fn, bit) \
    if constexpr (!std::is_same_v<decltype(&T::fn), decltype(&Behaviour::fn)>) m |= bit;
    ENGINE_MOMENT(FixedUpdate, kMomentFixedUpdate)
    ENGINE_MOMENT(Update, kMomentUpdate)
    ENGINE_MOMENT(LateUpdate, kMomentLateUpdate)
    ENGINE_MOMENT(OnGUI, kMomentOnGUI)
    ENGINE_MOMENT(OnTriggerEnter, kMomentTriggerEnter)
    ENGINE_MOMENT(OnTriggerStay, kMomentTriggerStay)
    ENGINE_MOMENT(OnTriggerExit, kMomentTriggerExit)
    ENGINE_MOMENT(OnCollisionEnter, kMomentCollisionEnter)
    ENGINE_MOMENT(OnApplicationPause, kMomentApplicationPause)
#undef ENGINE_MOMENT
    return m;
}

}  // namespace engine
