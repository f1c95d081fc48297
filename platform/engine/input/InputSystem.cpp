/*
 * Turns raw key, mouse and touch transitions into a state that holds still for a whole frame. The
 * Feed calls append to a queue under its mutex; InputFrame clears the last frame's edges, takes
 * the queue and runs it through Apply in order. When Apply refuses an item, that item and those
 * behind it go back to the front of the queue. The smoothed axes move last, since they follow the
 * keys just updated. The readers take no lock, so they belong on the thread that runs InputFrame.
 */
#include "platform/engine/input/InputSystem.h"

#include <algorithm>
#include <cmath>
#include <mutex>

#include "platform/engine/TimeState.h"

namespace engine {

namespace {
constexpr float kAxisSensitivity = 3.0f;  // units per second towards the pressed direction
constexpr float kAxisGravity = 3.0f;      // units per second back to 0 when released

bool ValidKey(KeyCode k) {
    return k > KeyCode::None && k < KeyCode::Count;
}
bool ValidButton(int b) {
    return b >= 0 && b < 3;
}

// Moves current towards target by at most 3 * dt, without overshooting. With dt 0.1 and target 1,
// 0 becomes 0.3 and 0.8 lands on 1; with target -1, 0.8 is first cut to 0 and then becomes -0.3.
float Approach(float current, float target, float dt) {
    if (target != 0.0f && current != 0.0f && (target > 0) != (current > 0))
        current = 0.0f;  // snap on reversal
    float rate = target != 0.0f ? kAxisSensitivity : kAxisGravity;
    float step = rate * dt;
    if (std::fabs(target - current) <= step) return target;
    return current + (target > current ? step : -step);
}
}  // namespace

// Raw transitions waiting for the next input step; fed from any thread.
struct InputSystem::Queue {
    std::mutex mutex;
    std::vector<Raw> items;
};

InputSystem::InputSystem(const TimeState& clocks) : clocks_(clocks), queue_(std::make_unique<Queue>()) {}
// Defined here because destroying the unique_ptr needs the complete Queue type, which the header
// only declares.
InputSystem::~InputSystem() = default;

// ---------------------------------------------------------------- reading

bool InputSystem::key(KeyCode k) const {
    return ValidKey(k) && held_[static_cast<int>(k)];
}
bool InputSystem::keyDown(KeyCode k) const {
    return ValidKey(k) && down_[static_cast<int>(k)];
}
bool InputSystem::keyUp(KeyCode k) const {
    return ValidKey(k) && up_[static_cast<int>(k)];
}
// Mouse buttons count as keys here and in anyKeyDown.
bool InputSystem::anyKey() const {
    return std::find(held_.begin(), held_.end(), true) != held_.end() ||
           std::find(mouseHeld_.begin(), mouseHeld_.end(), true) != mouseHeld_.end();
}
bool InputSystem::anyKeyDown() const {
    return std::find(down_.begin(), down_.end(), true) != down_.end() ||
           std::find(mouseDown_.begin(), mouseDown_.end(), true) != mouseDown_.end();
}
bool InputSystem::mouseButton(int b) const {
    return ValidButton(b) && mouseHeld_[b];
}
bool InputSystem::mouseButtonDown(int b) const {
    return ValidButton(b) && mouseDown_[b];
}
bool InputSystem::mouseButtonUp(int b) const {
    return ValidButton(b) && mouseUp_[b];
}

// Reads the held keys and this frame's mouse motion with no smoothing. Opposite keys cancel, so A
// and D together give 1 - 1 = 0, while D and the right arrow together still give 1. NaN marks an
// unknown name, since 0 is a normal reading.
float InputSystem::rawAxis(std::string_view axis) const {
    auto key = [this](KeyCode k) { return held_[static_cast<int>(k)]; };
    if (axis == "Horizontal")
        return (key(KeyCode::D) || key(KeyCode::RightArrow) ? 1.0f : 0.0f) -
               (key(KeyCode::A) || key(KeyCode::LeftArrow) ? 1.0f : 0.0f);
    if (axis == "Vertical")
        return (key(KeyCode::W) || key(KeyCode::UpArrow) ? 1.0f : 0.0f) -
               (key(KeyCode::S) || key(KeyCode::DownArrow) ? 1.0f : 0.0f);
    if (axis == "Mouse X") return mouseDelta_.x / 10.0f;
    if (axis == "Mouse Y") return mouseDelta_.y / 10.0f;
    return NAN;
}

// Only the two key axes are smoothed; the mouse axes and unknown names fall through to rawAxis,
// NaN included.
float InputSystem::axis(std::string_view name) const {
    if (name == "Horizontal") return horizontal_;
    if (name == "Vertical") return vertical_;
    return rawAxis(name);
}

// ---------------------------------------------------------------- feeding

void InputSystem::Push(const Raw& r) {
    std::lock_guard lock(queue_->mutex);
    queue_->items.push_back(r);
}

// The range check has to come before queuing: Apply uses the code as an array index without
// checking it again.
void InputSystem::FeedKey(KeyCode key, bool down) {
    if (ValidKey(key)) Push({RawKind::Key, static_cast<int>(key), down, TouchPhase::Began, {}});
}
void InputSystem::FeedMouseButton(int button, bool down) {
    if (ValidButton(button)) Push({RawKind::MouseButton, button, down, TouchPhase::Began, {}});
}
void InputSystem::FeedMousePosition(Vector2 position) {
    Push({RawKind::MouseMove, 0, false, TouchPhase::Began, position});
}
void InputSystem::FeedTouch(int fingerId, TouchPhase phase, Vector2 position) {
    Push({RawKind::Touch, fingerId, false, phase, position});
}

// Queues releases instead of clearing the state directly, so the next InputFrame reports them as
// ordinary up edges and Up pointer events. The queue is emptied first; otherwise a press still
// waiting there would take effect later and, with no release queued for it, stay held.
void InputSystem::ReleaseAll() {
    {
        std::lock_guard lock(queue_->mutex);
        queue_->items.clear();
    }
    for (int k = 0; k < kKeyCodeCount; ++k)
        if (held_[k]) Push({RawKind::Key, k, false, TouchPhase::Began, {}});
    for (int b = 0; b < 3; ++b)
        if (mouseHeld_[b]) Push({RawKind::MouseButton, b, false, TouchPhase::Began, {}});
    for (const Touch& t : touches_)
        if (t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled)
            Push({RawKind::Touch, t.fingerId, false, TouchPhase::Canceled, t.position});
}

// ---------------------------------------------------------------- the frame step

bool InputSystem::Apply(const Raw& r, std::vector<int>& keys, std::vector<int>& buttons,
                        std::vector<int>& fingers) {
    // True if this code already changed in the current frame; Apply then returns false, which
    // stops InputFrame at that item.
    auto seen = [](std::vector<int>& list, int code) {
        if (std::find(list.begin(), list.end(), code) != list.end()) return true;
        list.push_back(code);
        return false;
    };
    switch (r.kind) {
        case RawKind::Key: {
            // Comparing with the held state first lets key repeats be consumed without stopping
            // the queue. Press, repeat, release in one batch: the press sets down_, the repeat is
            // dropped, and the release finds the key in the list and waits for the next frame.
            if (held_[r.code] == r.down) return true;  // repeat or stray release
            if (seen(keys, r.code)) return false;
            held_[r.code] = r.down;
            (r.down ? down_ : up_)[r.code] = true;
            return true;
        }
        case RawKind::MouseButton: {
            if (mouseHeld_[r.code] == r.down) return true;
            if (seen(buttons, r.code)) return false;
            mouseHeld_[r.code] = r.down;
            (r.down ? mouseDown_ : mouseUp_)[r.code] = true;
            // Only the left button acts as a pointer. The event carries the last position applied,
            // so a move must be fed before the button for the press to land at the new place.
            if (r.code == 0)
                pointerEvents_.push_back({PointerEvent::kMousePointerId,
                                          r.down ? PointerEvent::Kind::Down : PointerEvent::Kind::Up,
                                          mousePosition_});
            return true;
        }
        case RawKind::MouseMove: {
            mouseDelta_ += r.position - mousePosition_;
            mousePosition_ = r.position;
            mousePresent_ = true;
            if (mouseHeld_[0])
                pointerEvents_.push_back(
                    {PointerEvent::kMousePointerId, PointerEvent::Kind::Move, r.position});
            return true;
        }
        case RawKind::Touch: {
            auto it = std::find_if(touches_.begin(), touches_.end(),
                                   [&](const Touch& t) { return t.fingerId == r.code; });
            const bool begins = r.phase == TouchPhase::Began;
            const bool ends = r.phase == TouchPhase::Ended || r.phase == TouchPhase::Canceled;
            if (begins && it != touches_.end()) return true;   // already down
            if (!begins && it == touches_.end()) return true;  // never began
            if (begins || ends) {
                if (seen(fingers, r.code)) return false;
            }
            if (begins) {
                touches_.push_back({r.code, r.position, {}, TouchPhase::Began, 1});
                pointerEvents_.push_back({r.code, PointerEvent::Kind::Down, r.position});
                return true;
            }
            if (it->phase == TouchPhase::Ended || it->phase == TouchPhase::Canceled) return true;
            it->deltaPosition += r.position - it->position;
            it->position = r.position;
            if (ends) {
                it->phase = r.phase;
                pointerEvents_.push_back({r.code, PointerEvent::Kind::Up, r.position});
            } else {
                // A finger that began in this frame keeps Began even if it moves, or readers would
                // miss its start.
                if (it->phase != TouchPhase::Began) it->phase = TouchPhase::Moved;
                pointerEvents_.push_back({r.code, PointerEvent::Kind::Move, r.position});
            }
            return true;
        }
    }
    return true;
}

void InputSystem::InputFrame() {
    down_.fill(false);
    up_.fill(false);
    mouseDown_.fill(false);
    mouseUp_.fill(false);
    mouseDelta_ = {};
    pointerEvents_.clear();
    // Touches that ended last frame are gone; the rest are stationary until moved.
    std::erase_if(touches_, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    for (Touch& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {};
    }

    std::vector<Raw> pending;
    {
        // Swapping the batch out keeps the lock short, so feeding threads do not wait while
        // transitions are applied.
        std::lock_guard lock(queue_->mutex);
        pending.swap(queue_->items);
    }
    std::vector<int> keys, buttons, fingers;
    size_t i = 0;
    for (; i < pending.size(); ++i)
        if (!Apply(pending[i], keys, buttons, fingers)) break;
    if (i < pending.size()) {
        // A second transition of something that already changed: it and the rest wait.
        std::lock_guard lock(queue_->mutex);
        // Goes in front of whatever was fed since the swap, which keeps the order of feeding.
        auto& items = queue_->items;
        items.insert(items.begin(), pending.begin() + static_cast<std::ptrdiff_t>(i), pending.end());
    }
    UpdateAxes(static_cast<float>(clocks_.unscaledDeltaTime));
}

void InputSystem::UpdateAxes(float dt) {
    horizontal_ = Approach(horizontal_, rawAxis("Horizontal"), dt);
    vertical_ = Approach(vertical_, rawAxis("Vertical"), dt);
}

}  // namespace engine
