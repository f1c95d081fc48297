// libFuzzer target: remote values read as each type (long, double, bool), the decimal-comma
// number reader, and the country lists. Readings either give a value or raise a standard
// exception; nothing else.
// Build and run with fuzz/fuzz.sh (clang, libFuzzer, ASan and UBSan): fuzz/fuzz.sh build; fuzz/fuzz.sh run
// NAME.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <string>

#include "platform/app_services/ConfigValue.h"
#include "services/ads/AdsUtilties.h"
#include "services/remote/adapters/FirebaseRemoteAdapter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const app_services::ConfigValue value(text, app_services::ValueSource::RemoteValue);
    try {
        (void)value.LongValue();
    } catch (const std::exception&) {
    }
    try {
        (void)value.DoubleValue();
    } catch (const std::exception&) {
    }
    try {
        (void)value.BooleanValue();
    } catch (const std::exception&) {
    }
    double d = 0;
    if (Tarnwick::RemoteData::Adapters::FirebaseRemoteAdapter::InvariantParseDouble(text, d) &&
        !std::isfinite(d))
        std::abort();
    // A country code against a list, both from the input.
    const size_t cut = text.find('|');
    if (cut != std::string::npos)
        (void)Tarnwick::Ads::AdsUtilties::doesHaveCountrie(text.substr(0, cut), text.substr(cut + 1));
    return 0;
}
