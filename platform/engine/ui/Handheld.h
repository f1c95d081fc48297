#pragma once
// TEMPORARY stand-in until the ui branch is merged.
namespace engine {
class Handheld { public: static void Vibrate() { ++count; } static inline int count = 0; };
}
