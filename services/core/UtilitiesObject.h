#pragma once
#include <optional>

#include "platform/android/AndroidJavaObject.h"
#include "platform/engine/System.h"

// The Java utility object of the current run, fetched on first use.
struct UtilitiesObject : engine::System {
    std::optional<android::AndroidJavaObject> object;
};
