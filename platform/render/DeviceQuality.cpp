/*
 * Picks a starting quality level by searching the GL renderer string for known software
 * rasterisers.
 */
#include "platform/render/DeviceQuality.h"

#include <algorithm>
#include <cctype>

namespace render {

bool DeviceQuality::IsSoftware(const std::string& glRenderer) {
    // Lower-cased, because the names below are lower case and find is case-sensitive. A string
    // without a match, such as an empty one, counts as hardware.
    std::string r(glRenderer);
    std::transform(r.begin(), r.end(), r.begin(), [](unsigned char c) { return std::tolower(c); });
    // Mesa's llvmpipe, softpipe and swrast, Google's SwiftShader, Apple's and Microsoft's
    // fallbacks.
    for (const char* name : {"llvmpipe", "softpipe", "swrast", "swiftshader", "software renderer",
                             "software rasterizer", "basic render driver", "gdi generic"})
        if (r.find(name) != std::string::npos) return true;
    return false;
}

engine::QualityLevel DeviceQuality::For(const std::string& glRenderer) {
    return IsSoftware(glRenderer) ? engine::QualityLevel::Balanced : engine::QualityLevel::High;
}

}  // namespace render
