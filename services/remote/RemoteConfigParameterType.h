#pragma once
#include <cstdint>

namespace Tarnwick::RemoteData {

enum class RemoteConfigParameterType : int32_t {
    String = 0,
    Long = 1,    // 64-bit signed integer
    Double = 2,  // 64-bit floating point
    Boolean = 3,
};

const char* ToString(RemoteConfigParameterType type);

}  // namespace Tarnwick::RemoteData
