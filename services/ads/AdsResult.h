#pragma once
#include <cstdint>
#include <functional>

// Outcome of an ad request, as every ad surface reports it.
enum class AdsResult : int32_t { Failed = 0, Skipped = 1, Finished = 2 };

inline const char* ToString(AdsResult r) {
    switch (r) {
        case AdsResult::Failed:
            return "Failed";
        case AdsResult::Skipped:
            return "Skipped";
        case AdsResult::Finished:
            return "Finished";
    }
    return "Failed";
}

// An ad result callback; may be empty, and every call site checks.
using AdsResultCallback = std::function<void(AdsResult)>;
