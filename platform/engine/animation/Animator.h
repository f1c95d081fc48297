#pragma once
#include <limits>
#include <string>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/animation/AnimatorState.h"

namespace engine {

// Plays named states on the game clock (or the real clock with unscaledTime), advancing every
// frame while enabled. Play(name) of the state already playing keeps it running, as the game
// calls Play every step while walking; Play(name, t) restarts at normalized time t. Reaching
// the state's length fires its end hooks once for that play; a looping state wraps and keeps
// going, a non-looping one holds at its end.
class Animator : public Behaviour {
public:
    float speed = 1.0f;
    bool unscaledTime = false;

    AnimatorState& AddState(std::string name, float lengthSeconds, bool loop = false);
    AnimatorState* FindState(const std::string& name);
    bool HasState(const std::string& name) const;
    const std::vector<AnimatorState>& states() const { return states_; }

    // An unknown name logs a warning and changes nothing.
    void Play(const std::string& stateName, float normalizedTime = -std::numeric_limits<float>::infinity());

    const std::string& currentStateName() const;  // empty when none
    bool IsInState(const std::string& name) const { return currentStateName() == name; }
    float normalizedTime() const { return normalizedTime_; }
    int playCount() const { return playCount_; }  // plays started, for tests and logs

    // Advances by `seconds` (scaled by speed); Update calls it with the frame's delta.
    void Advance(float seconds);
    void Update() override;

private:
    int current_ = -1;
    float normalizedTime_ = 0.0f;
    bool endFired_ = false;
    int playCount_ = 0;
    std::vector<AnimatorState> states_;
};

template <class T>
AnimatorState& AnimatorState::CallOnEnd(void (T::*method)()) {
    endOperation = [method](SceneObject& object) {
        for (T* c : object.GetComponents<T>()) (c->*method)();
    };
    return *this;
}

}  // namespace engine
