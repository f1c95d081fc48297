/*
 * Passes polls and feeds on to the installed world's InputSystem and holds no input state itself.
 * Feed calls put device events in, and the Get calls read what the system makes of them. Where the
 * system's answer doesn't suit a caller, it is adapted here: a bad touch index or an axis that
 * isn't set up logs an error and yields a neutral value.
 */
#include "platform/engine/input/Input.h"

#include <cmath>
#include <string>

#include "platform/engine/Log.h"
#include "platform/engine/api/CurrentWorld.h"
#include "platform/engine/input/InputSystem.h"

namespace engine {

namespace {
// The world attaches its input system first, so any thread finds it without a lookup.
InputSystem& State() {
    return CurrentWorld::Inputs();
}

// The system marks an axis it doesn't know with NaN. Returning 0 keeps NaN from spreading through
// the caller's movement math.
float Named(float value, std::string_view axis) {
    if (!std::isnan(value)) return value;
    Log::Error("Input Axis " + std::string(axis) + " is not setup.");
    return 0.0f;
}
}  // namespace

bool Input::GetKey(KeyCode key) {
    return State().key(key);
}
bool Input::GetKeyDown(KeyCode key) {
    return State().keyDown(key);
}
bool Input::GetKeyUp(KeyCode key) {
    return State().keyUp(key);
}
bool Input::anyKey() {
    return State().anyKey();
}
bool Input::anyKeyDown() {
    return State().anyKeyDown();
}

bool Input::GetMouseButton(int b) {
    return State().mouseButton(b);
}
bool Input::GetMouseButtonDown(int b) {
    return State().mouseButtonDown(b);
}
bool Input::GetMouseButtonUp(int b) {
    return State().mouseButtonUp(b);
}
// Screen positions have no depth, so z is 0.
Vector3 Input::mousePosition() {
    Vector2 p = State().mousePosition();
    return {p.x, p.y, 0.0f};
}
bool Input::mousePresent() {
    return State().mousePresent();
}

int Input::touchCount() {
    return static_cast<int>(State().touches().size());
}
Touch Input::GetTouch(int index) {
    const auto& t = State().touches();
    // With two touches only 0 and 1 pass; other indexes return a default Touch.
    if (index < 0 || index >= static_cast<int>(t.size())) {
        Log::Error("Input.GetTouch: index out of bounds");
        return {};
    }
    return t[index];
}
// Returns the system's own list by reference, where GetTouch gives a copy.
const std::vector<Touch>& Input::touches() {
    return State().touches();
}
const std::vector<PointerEvent>& Input::pointerEvents() {
    return State().pointerEvents();
}

float Input::GetAxisRaw(std::string_view axis) {
    return Named(State().rawAxis(axis), axis);
}
float Input::GetAxis(std::string_view axis) {
    return Named(State().axis(axis), axis);
}

void Input::FeedKey(KeyCode key, bool down) {
    State().FeedKey(key, down);
}
void Input::FeedMouseButton(int button, bool down) {
    State().FeedMouseButton(button, down);
}
void Input::FeedMousePosition(Vector2 position) {
    State().FeedMousePosition(position);
}
// The position goes first, so the press or release is fed with the pointer already in place.
// Button 0 stands in for the pointer.
void Input::FeedPointer(Vector2 position, bool down) {
    FeedMousePosition(position);
    FeedMouseButton(0, down);
}
void Input::FeedTouch(int fingerId, TouchPhase phase, Vector2 position) {
    State().FeedTouch(fingerId, phase, position);
}
void Input::ReleaseAll() {
    State().ReleaseAll();
}

}  // namespace engine
