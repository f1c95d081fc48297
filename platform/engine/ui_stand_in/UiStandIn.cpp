// TEMPORARY: the few ui operations the endless components use, until the ui branch's
// implementation is merged. Delete this folder before merging it.
#include <algorithm>
#include <cmath>

#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"
#include "platform/engine/animation/Animator.h"
#include "platform/engine/audio/AudioClip.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"

namespace engine {

// Only the three listed members are taken from the other object; any further member starts from
// its own default.
Selectable::Selectable(const Selectable& other)
    : Behaviour(other), interactable(other.interactable), targetGraphic(other.targetGraphic), colors(other.colors) {}
void Selectable::Awake() {}
void Selectable::OnEnable() {}
void Selectable::OnDisable() {}
// The state is tested at the moment of the click, so listeners stay silent while the button is not
// interactable.
void Button::OnPointerClick(const PointerEvent&) {
    if (IsInteractable()) onClick.Invoke();
}

// Out-of-range amounts are pinned, not refused: 1.7 is stored as 1 and -0.2 as 0.
void Image::SetFillAmount(float amount) { fillAmount_ = std::clamp(amount, 0.0f, 1.0f); }

// The returned reference is to the stored element, not to the local s, so a sample or onEnd set
// through it takes effect. Names are not checked for duplicates; FindState and Play stop at the
// first match, which leaves a later state of the same name unreachable by name.
AnimatorState& Animator::AddState(std::string name, float lengthSeconds, bool loop) {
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
// An infinite normalizedTime means that no start time was asked for: the state already current
// plays on untouched, and another state starts at 0. A finite time restarts even the current
// state, so 0.5 jumps to its middle. An unknown name only logs a warning and the current state
// goes on.
void Animator::Play(const std::string& stateName, float normalizedTime) {
    for (size_t k = 0; k < states_.size(); ++k) {
        if (states_[k].name != stateName) continue;
        if (static_cast<int>(k) == current_ && std::isinf(normalizedTime)) return;
        current_ = static_cast<int>(k);
        normalizedTime_ = std::isinf(normalizedTime) ? 0.0f : normalizedTime;
        // Cleared on each start so that the end callbacks can fire again for this play.
        endFired_ = false;
        ++playCount_;
        return;
    }
    Log::Warning("Animator: no state '" + stateName + "'");
}
// The index -1 stands for no state: Advance then returns at once, and a later Play of the same
// state starts it afresh because the index no longer matches.
void Animator::Stop() { current_ = -1; }
// The static empty string gives the returned reference something to refer to while no state is
// current.
const std::string& Animator::currentStateName() const {
    static const std::string none;
    return current_ >= 0 ? states_[current_].name : none;
}
// Time is counted in state lengths: 0.5 seconds at speed 2 in a state 4 seconds long adds 0.25. A
// state of zero length gains a whole 1 and so reaches its end on the first call.
void Animator::Advance(float seconds) {
    if (current_ < 0) return;
    AnimatorState& s = states_[current_];
    normalizedTime_ += s.length > 0 ? seconds * speed / s.length : 1.0f;
    // Sampling comes before the clamp at the end of the method, so the callback can be given a
    // time above 1.
    if (s.sample) s.sample(*this, normalizedTime_);
    if (normalizedTime_ >= 1.0f && !endFired_) {
        // Set before the callbacks run: a Play made inside onEnd clears the flag for its own
        // state, and setting it afterwards would suppress that state's end. A looping state also
        // fires once per Play, not once per pass.
        endFired_ = true;
        if (s.onEnd) s.onEnd();
        if (s.endOperation) s.endOperation(*gameObject());
    }
    // A looping state is not wrapped; its time counts on, 2.25 being a quarter of the way into the
    // third pass.
    if (!s.loop) normalizedTime_ = std::min(normalizedTime_, 1.0f);
}
void Animator::Update() { Advance(unscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime()); }

AudioClip::AudioClip(std::string name, std::vector<float> samples, int frequency)
    : name_(std::move(name)), data_(std::move(samples)), frequency_(frequency) {}
std::shared_ptr<AudioClip> AudioClip::Create(std::string name, std::vector<float> samples, int frequency) {
    return std::make_shared<AudioClip>(std::move(name), std::move(samples), frequency);
}
std::shared_ptr<AudioClip> AudioClip::Tone(std::string name, float hz, float seconds, Waveform, float amplitude,
                                           int frequency) {
    std::vector<float> d(static_cast<size_t>(seconds * frequency));
    // Sample k lies k / frequency seconds into the clip. At 100 Hz and 8000 samples a second, k =
    // 20 is a quarter of a cycle and reaches the full amplitude.
    for (size_t k = 0; k < d.size(); ++k) d[k] = amplitude * std::sin(6.2831853f * hz * k / frequency);
    return Create(std::move(name), std::move(d), frequency);
}
std::shared_ptr<AudioClip> AudioClip::Sweep(std::string name, float fromHz, float, float seconds, Waveform wave,
                                            float amplitude, int frequency) {
    return Tone(std::move(name), fromHz, seconds, wave, amplitude, frequency);
}
std::shared_ptr<AudioClip> AudioClip::NoiseBurst(std::string name, float seconds, float amplitude, uint32_t,
                                                 int frequency) {
    return Tone(std::move(name), 97.0f, seconds, Waveform::Sine, amplitude, frequency);
}

AudioSource::AudioSource(const AudioSource& other) : Behaviour(other), clip(other.clip), playOnAwake(other.playOnAwake) {}
AudioSource::~AudioSource() = default;
void AudioSource::OnEnable() {}
void AudioSource::OnDisable() {}
void AudioSource::OnDestroy() {}
void AudioSource::PlayOneShot(std::shared_ptr<AudioClip>, float) {}

Input& Input::Get() { return World::Get().GetSystem<Input>(); }
bool Input::GetKey(KeyCode key) { return Get().held_[static_cast<int>(key)]; }
bool Input::GetKeyDown(KeyCode key) { return Get().down_[static_cast<int>(key)]; }
// The event is only queued here, under the lock; GetKey and GetKeyDown show it after the next
// InputFrame.
void Input::FeedKey(KeyCode key, bool down) {
    Raw r{};
    r.kind = RawKind::Key;
    r.code = static_cast<int>(key);
    r.down = down;
    Input& in = Get();
    std::lock_guard lock(in.queueMutex_);
    in.queue_.push_back(r);
}
int Input::touchCount() { return static_cast<int>(Get().touches_.size()); }
const std::vector<Touch>& Input::touches() { return Get().touches_; }
// Presses and releases last for one call: both arrays are cleared before the queued events are
// applied in the order they were fed.
void Input::InputFrame() {
    down_.fill(false);
    up_.fill(false);
    std::vector<Raw> q;
    {
        std::lock_guard lock(queueMutex_);
        // Swapping keeps the lock short, and an event fed while this batch is processed waits for
        // the next call.
        q.swap(queue_);
    }
    for (const Raw& r : q) {
        if (r.kind != RawKind::Key) continue;
        // Comparing with the held state drops repeats, so a second down without a release is no
        // new press. A press and release in one batch sets both down_ and up_ and leaves the key
        // not held.
        if (r.down && !held_[r.code]) down_[r.code] = true;
        if (!r.down && held_[r.code]) up_[r.code] = true;
        held_[r.code] = r.down;
    }
}

}  // namespace engine

// Layout is not computed by the stand-in: rectangles only keep what they were given.
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/RectTransform.h"

namespace engine {

RectTransform* RectTransform::Create(std::string name, Transform* parent) {
    SceneObject* o = SceneObject::Create(std::move(name), parent);
    return o->AddComponent<RectTransform>();
}
void RectTransform::SetAnchorMin(Vector2 v) { anchorMin_ = v; }
void RectTransform::SetAnchorMax(Vector2 v) { anchorMax_ = v; }
void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    anchorMin_ = min;
    anchorMax_ = max;
}
void RectTransform::SetPivot(Vector2 v) { pivot_ = v; }
void RectTransform::SetSizeDelta(Vector2 v) { sizeDelta_ = v; }
void RectTransform::SetAnchoredPosition(Vector2) {}
void RectTransform::Stretch(float, float, float, float) { SetAnchors({0, 0}, {1, 1}); }

Canvas* Canvas::Create(std::string name) {
    SceneObject* o = SceneObject::Create(std::move(name));
    o->AddComponent<RectTransform>();
    return o->AddComponent<Canvas>();
}
// Null when the object's transform is not a RectTransform.
RectTransform* Canvas::rectTransform() const { return dynamic_cast<RectTransform*>(transform()); }
Canvas::Canvas(const Canvas& other) : Behaviour(other) {}
void Canvas::Awake() {}
void Canvas::OnEnable() {}
void Canvas::OnDisable() {}

}  // namespace engine
