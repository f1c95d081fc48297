#pragma once
#include <string>

#include "platform/engine/QualitySettings.h"

namespace render {

// The level the quality governor starts from on a GL renderer: a software rasteriser spends its
// whole frame filling pixels and starts at Balanced, a GPU at High; the governor then moves
// from there by the frame times it measures.
class DeviceQuality {
public:
    static engine::QualityLevel For(const std::string& glRenderer);
    static bool IsSoftware(const std::string& glRenderer);
};

}  // namespace render
