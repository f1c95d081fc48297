// libFuzzer target: the remote-config document. Any bytes are refused with a reason or give
// at most kMaxKeys texts; nothing a document does costs more than its size allows.
// Build and run with fuzz/fuzz.sh (clang, libFuzzer, ASan and UBSan): fuzz/fuzz.sh build; fuzz/fuzz.sh run
// NAME.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/app_services/ConfigDocument.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using app_services::ConfigDocument;
    ConfigDocument::Result r =
        ConfigDocument::Parse(std::string_view(reinterpret_cast<const char*>(data), size));
    if (r.ok == !r.error.empty()) std::abort();
    if (r.values.size() > ConfigDocument::kMaxKeys) std::abort();
    return 0;
}
