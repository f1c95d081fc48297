#pragma once
#include <array>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/engine/System.h"
#include "platform/engine/Vector2.h"
#include "platform/engine/input/KeyCode.h"
#include "platform/engine/input/PointerEvent.h"
#include "platform/engine/input/Touch.h"

namespace engine {

// One world's keyboard, mouse and touch state, behind the Input facade. Raw transitions are
// fed from any thread into a queue and become visible together at the input step of the next
// frame, so that a key-down edge is seen by every reader of that frame and by no later frame.
// Where one frame's queue holds two transitions of the same key, button or finger, the second
// and everything after it wait for the following frame: a press and its release fed between
// two frames are seen as a down frame and then an up frame. The UI and the immediate-mode GUI
// are given it when they are installed.
struct TimeState;

class InputSystem : public System {
public:
    // The axes move by the world's unscaled frame time.
    explicit InputSystem(const TimeState& clocks);
    ~InputSystem() override;

    // This frame's state (main loop). Invalid keys and buttons read as not pressed.
    bool key(KeyCode key) const;
    bool keyDown(KeyCode key) const;
    bool keyUp(KeyCode key) const;
    bool anyKey() const;
    bool anyKeyDown() const;
    bool mouseButton(int button) const;
    bool mouseButtonDown(int button) const;
    bool mouseButtonUp(int button) const;
    Vector2 mousePosition() const { return mousePosition_; }
    bool mousePresent() const { return mousePresent_; }
    const std::vector<Touch>& touches() const { return touches_; }
    const std::vector<PointerEvent>& pointerEvents() const { return pointerEvents_; }
    // The named axes; NaN for a name that is not one.
    float axis(std::string_view name) const;
    float rawAxis(std::string_view name) const;

    // Feeding, from any thread.
    void FeedKey(KeyCode key, bool down);
    void FeedMouseButton(int button, bool down);
    void FeedMousePosition(Vector2 position);
    void FeedTouch(int fingerId, TouchPhase phase, Vector2 position);
    void ReleaseAll();  // drops everything held and queued (focus lost)

    void InputFrame() override;

private:
    enum class RawKind { Key, MouseButton, MouseMove, Touch };
    struct Raw {
        RawKind kind;
        int code;  // key, button or finger id
        bool down;
        TouchPhase phase;
        Vector2 position;
    };
    struct Queue;
    void Push(const Raw& r);
    bool Apply(const Raw& r, std::vector<int>& changedKeys, std::vector<int>& changedButtons,
               std::vector<int>& changedFingers);
    void UpdateAxes(float dt);

    std::array<bool, kKeyCodeCount> held_{};
    std::array<bool, kKeyCodeCount> down_{};
    std::array<bool, kKeyCodeCount> up_{};
    std::array<bool, 3> mouseHeld_{};
    std::array<bool, 3> mouseDown_{};
    std::array<bool, 3> mouseUp_{};
    Vector2 mousePosition_;
    Vector2 mouseDelta_;
    bool mousePresent_ = false;
    std::vector<Touch> touches_;
    std::vector<PointerEvent> pointerEvents_;
    float horizontal_ = 0, vertical_ = 0;
    const TimeState& clocks_;
    std::unique_ptr<Queue> queue_;
};

}  // namespace engine
