// libFuzzer target: the consent record. Any bytes read as a record whose statuses are within
// their enumerations (Unknown for anything else).
// Build and run with fuzz/fuzz.sh (clang, libFuzzer, ASan and UBSan): fuzz/fuzz.sh build; fuzz/fuzz.sh run
// NAME.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/primary_ads/ConsentStore.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto v = primary_ads::ConsentStore::Parse(std::string_view(reinterpret_cast<const char*>(data), size));
    if (static_cast<int>(v.consent) < 0 || static_cast<int>(v.consent) > 3) std::abort();
    if (static_cast<int>(v.privacyOptions) < 0 || static_cast<int>(v.privacyOptions) > 2) std::abort();
    return 0;
}
