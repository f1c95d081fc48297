/*
 * Turns a comma-separated text into up to four memory limits, written straight into the struct's
 * fields. Read splits the whole text, then parses the parts in order through ThresholdParts, whose
 * exceptions it catches and returns as Failure records. A bad part therefore does not undo the
 * fields already set.
 */
#include "services/runtime/MemoryThresholds.h"

#include <stdexcept>

#include "platform/app_services/InvariantNumber.h"
#include "platform/engine/ParseNumber.h"

namespace Tarnwick::Quality {

namespace {

using app_services::InvariantNumber;

// Empty parts are kept, so that later values stay on their own fields: "0.1,,5" gives three parts,
// and an empty text gives one empty part.
std::vector<std::string> SplitTrimmed(std::string_view text) {
    std::vector<std::string> parts;
    text = InvariantNumber::Trim(text);
    size_t start = 0;
    while (true) {
        size_t comma = text.find(',', start);
        std::string_view part =
            text.substr(start, comma == std::string_view::npos ? text.npos : comma - start);
        parts.emplace_back(InvariantNumber::Trim(part));
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    return parts;
}

// A missing part fails like an unparsable one.
struct ThresholdParts {
    const std::vector<std::string>& parts;
    double Double(size_t i, const char* what) const {
        if (i >= parts.size()) throw std::invalid_argument(std::string(what) + " is missing");
        auto v = InvariantNumber::ParseDouble(parts[i]);
        if (!v) throw std::invalid_argument(std::string(what) + " (" + parts[i] + ") is not a number");
        if (!engine::InRange(*v, 0.0, MemoryThresholds::kMaxHeapFraction))
            throw std::invalid_argument(std::string(what) + " (" + parts[i] + ") is outside 0 to 0.5");
        return *v;
    }
    int64_t Long(size_t i, const char* what) const {
        if (i >= parts.size()) throw std::invalid_argument(std::string(what) + " is missing");
        auto v = InvariantNumber::ParseInt64(parts[i]);
        if (!v) throw std::invalid_argument(std::string(what) + " (" + parts[i] + ") is not a whole number");
        if (!engine::InRange(*v, int64_t{0}, MemoryThresholds::kMaxRamMB))
            throw std::invalid_argument(std::string(what) + " (" + parts[i] + ") is outside 0 to " +
                                        std::to_string(MemoryThresholds::kMaxRamMB) + " MB");
        return *v;
    }
};

}  // namespace

std::vector<MemoryThresholds::Failure> MemoryThresholds::Read(std::string_view value) {
    std::vector<Failure> failures;
    const std::vector<std::string> parts = SplitTrimmed(value);
    const ThresholdParts p{parts};
    auto failed = [&](int part, const std::exception& e) {
        failures.push_back({part, part < static_cast<int>(parts.size()) ? parts[part] : "", e.what()});
    };
    try {
        criticalHeap = p.Double(0, "criticalHeap");
    } catch (const std::exception& e) {
        failed(0, e);
    }
    if (parts.size() < 2) return failures;
    // Parts 1 and 2 share a try block, and `part` records which one was being read when it threw.
    // With "0.1,100" the RAM limit is stored, then part 2 is reported as missing with an empty
    // text.
    int part = 1;
    try {
        criticalRamMB = p.Long(1, "criticalRamMB");
        part = 2;
        nearCriticalHeap = p.Double(2, "nearCriticalHeap");
    } catch (const std::exception& e) {
        failed(part, e);
    }
    // A list of three parts ends here without a failure for the fourth. Part 3 is read even if an
    // earlier part failed: "0.1,abc,0.12,150" still sets nearCriticalRamMB to 150.
    if (parts.size() < 4) return failures;
    try {
        nearCriticalRamMB = p.Long(3, "nearCriticalRamMB");
    } catch (const std::exception& e) {
        failed(3, e);
    }
    return failures;
}

}  // namespace Tarnwick::Quality
