#pragma once
#include <functional>
#include <string>

namespace engine {

class Animator;
class SceneObject;

// One state of an Animator, added by the content: a name, a length in seconds and what
// happens when that length is reached. Both end hooks fire once per play:
// - onEnd: any callable;
// - endOperation: an operation of a component on the animator's own object, looked up when
//   it fires (as an animation event calls into its object), so Instantiate copies of a
//   template call their own components. Set it with CallOnEnd.
// `sample`, when set, is called every frame the state advances with the normalized time
// (0..1, or beyond for loops), so content can move or recolour things.
struct AnimatorState {
    std::string name;
    float length = 1.0f;  // seconds
    bool loop = false;
    std::function<void()> onEnd;
    std::function<void(SceneObject&)> endOperation;
    std::function<void(Animator&, float normalizedTime)> sample;

    template <class T>
    AnimatorState& CallOnEnd(void (T::*method)());
};

}  // namespace engine
