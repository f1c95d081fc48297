#pragma once
#include <string_view>
#include <vector>

#include "platform/engine/Vector2.h"
#include "platform/engine/Vector3.h"
#include "platform/engine/input/KeyCode.h"
#include "platform/engine/input/PointerEvent.h"
#include "platform/engine/input/Touch.h"

namespace engine {

// Keyboard, mouse and touch state of the current frame, read from the installed world's
// InputSystem. The window layer and tests feed raw transitions (from any thread); they become
// visible together at the input step of the next frame.
class Input {
public:
    // Reading (main loop)
    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    static bool anyKey();
    static bool anyKeyDown();

    static bool GetMouseButton(int button);  // 0 left, 1 right, 2 middle
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static Vector3 mousePosition();  // screen pixels, origin bottom-left, z 0
    static bool mousePresent();      // a mouse position was ever fed

    static int touchCount();
    static Touch GetTouch(int index);  // index < touchCount()
    static const std::vector<Touch>& touches();

    // "Horizontal" (A/D, left/right arrows) and "Vertical" (S/W, down/up arrows) in -1..1,
    // moving towards the pressed direction at 3 units/s and snapping through 0 on reversal;
    // "Mouse X"/"Mouse Y" are the mouse motion of the frame in pixels / 10. An unknown name
    // logs an error and reads 0.
    static float GetAxis(std::string_view axis);
    static float GetAxisRaw(std::string_view axis);

    // The frame's pointer transitions in order (mouse left button and touches), for the UI.
    static const std::vector<PointerEvent>& pointerEvents();

    // Feeding (window layer, tests, the UI automation helper)
    static void FeedKey(KeyCode key, bool down);
    static void FeedMouseButton(int button, bool down);
    static void FeedMousePosition(Vector2 position);
    // Mouse move to `position`, then the left button's transition.
    static void FeedPointer(Vector2 position, bool down);
    static void FeedTouch(int fingerId, TouchPhase phase, Vector2 position);
    // Drops everything held and queued (focus lost).
    static void ReleaseAll();
};

}  // namespace engine
