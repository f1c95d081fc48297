// libFuzzer target: the build settings file. Any bytes give settings (fields that are wrong
// are left empty with a log line); nothing throws.
// Build and run with fuzz/fuzz.sh (clang, libFuzzer, ASan and UBSan): fuzz/fuzz.sh build; fuzz/fuzz.sh run
// NAME.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/engine/Log.h"
#include "services/core/BuildSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        engine::Log::SetEcho(false);
        return true;
    }();
    (void)quiet;
    (void)Tarnwick::BuildSettings::Parse(std::string(reinterpret_cast<const char*>(data), size), "fuzz");
    return 0;
}
