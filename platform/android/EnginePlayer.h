#pragma once

namespace android {

// The engine's Android player class: its static field "currentActivity" is the activity the
// game runs in.
inline constexpr const char* kEnginePlayerClass = "org.rickshaw.engine.RickshawPlayer";

}  // namespace android
