// libFuzzer target: the device profile. Any bytes give a profile or raise
// std::invalid_argument naming the field.
// Build and run with fuzz/fuzz.sh (clang, libFuzzer, ASan and UBSan): fuzz/fuzz.sh build; fuzz/fuzz.sh run
// NAME.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string_view>

#include "platform/android/DeviceProfile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        (void)android::DeviceProfile::Parse(std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (const std::invalid_argument&) {
    }
    return 0;
}
