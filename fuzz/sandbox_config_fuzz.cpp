// libFuzzer target: the sandbox ad network's configuration. Any bytes give a configuration or
// raise SandboxConfigError naming what is wrong.
// Build and run with fuzz/fuzz.sh (clang, libFuzzer, ASan and UBSan): fuzz/fuzz.sh build; fuzz/fuzz.sh run
// NAME.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/primary_ads/SandboxConfig.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        (void)primary_ads::SandboxConfig::Parse(std::string(reinterpret_cast<const char*>(data), size));
    } catch (const primary_ads::SandboxConfigError&) {
    }
    return 0;
}
