/*
 * Moves one playing state of a list along a normalized position, where 1 is one full length, and
 * calls that state's hooks. Play selects the state and sets the position; Update hands the frame's
 * delta to Advance, which steps, samples and then fires the end hooks. Hooks may call Play
 * themselves, so playCount_ tells one play from the next.
 */
#include "platform/engine/animation/Animator.h"

#include <cmath>

#include "platform/engine/Log.h"
#include "platform/engine/Time.h"

namespace engine {

namespace {
const std::string kNone;
}  // namespace

// A known name gets the new length and loop but keeps its hooks. The reference points into
// states_, so a later AddState that grows the vector invalidates it.
AnimatorState& Animator::AddState(std::string name, float lengthSeconds, bool loop) {
    if (AnimatorState* existing = FindState(name)) {
        existing->length = lengthSeconds;
        existing->loop = loop;
        return *existing;
    }
    AnimatorState s;
    s.name = std::move(name);
    s.length = lengthSeconds;
    s.loop = loop;
    states_.push_back(std::move(s));
    return states_.back();
}

AnimatorState* Animator::FindState(const std::string& name) {
    for (auto& s : states_)
        if (s.name == name) return &s;
    return nullptr;
}

bool Animator::HasState(const std::string& name) const {
    for (auto& s : states_)
        if (s.name == name) return true;
    return false;
}

const std::string& Animator::currentStateName() const {
    return current_ >= 0 ? states_[static_cast<size_t>(current_)].name : kNone;
}

void Animator::Play(const std::string& stateName, float normalizedTime) {
    int index = -1;
    for (size_t i = 0; i < states_.size(); ++i)
        if (states_[i].name == stateName) index = static_cast<int>(i);
    if (index < 0) {
        Log::Warning("Animator.GotoState: State could not be found: " + stateName);
        return;
    }
    // Negative infinity, the default argument, stands for "no start position given".
    const bool keepGoing = std::isinf(normalizedTime) && normalizedTime < 0;
    if (keepGoing && index == current_) return;  // the state already playing continues
    current_ = index;
    normalizedTime_ = keepGoing ? 0.0f : normalizedTime;
    endFired_ = false;
    ++playCount_;
}

void Animator::Advance(float seconds) {
    if (current_ < 0) return;
    const int playing = current_;
    const int play = playCount_;
    AnimatorState& s = states_[static_cast<size_t>(playing)];
    // With length 2 and speed 1, 0.5 seconds is a step of 0.25. A state without length finishes on
    // the first step in which time moves.
    const float step = s.length > 0 ? seconds * speed / s.length : (seconds * speed != 0 ? 1.0f : 0.0f);
    float t = normalizedTime_ + step;
    // A play started beyond the end, say at 1.5, holds there instead of dropping back to 1.
    if (!s.loop && t > 1.0f) t = std::max(1.0f, normalizedTime_);
    normalizedTime_ = t;
    // A looping state at 2.25 samples 0.25, while normalizedTime_ keeps the 2.25.
    if (s.sample) s.sample(*this, s.loop ? t - std::floor(t) : t);
    // The count catches a restart of the same state, which the index alone would miss.
    if (current_ != playing || playCount_ != play) return;  // the sampler switched states
    if (!endFired_ && normalizedTime_ >= 1.0f) {
        endFired_ = true;
        // Copies: an end hook may add states (moving the vector) or play another one.
        auto onEnd = s.onEnd;
        auto endOperation = s.endOperation;
        if (onEnd) onEnd();
        if (endOperation && gameObject()) endOperation(*gameObject());
    }
}

void Animator::Update() {
    Advance(unscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime());
}

}  // namespace engine
