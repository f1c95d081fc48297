#pragma once
#include <string>

#include "platform/engine/QualitySettings.h"

namespace render {

// The quality level a GL renderer starts at before the player chooses one: a software
// rasteriser spends its whole frame filling pixels and gets the level that holds 60 frames a
// second on it, a GPU gets High.
class DeviceQuality {
public:
    static engine::QualityLevel For(const std::string& glRenderer);
    static bool IsSoftware(const std::string& glRenderer);
};

}  // namespace render
