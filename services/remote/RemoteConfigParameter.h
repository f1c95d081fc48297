#pragma once
#include <cstdint>
#include <string>
#include <variant>

#include "services/remote/RemoteConfigParameterName.h"
#include "services/remote/RemoteConfigParameterType.h"

namespace Tarnwick::RemoteData {

// A boxed remote value: it keeps its exact type, so a getter of another type sees a mismatch.
using RemoteValue = std::variant<std::string, int64_t, double, bool>;

// One catalogue entry: the key in the remote service, the current value (of the kind that
// `ParameterType` names; never empty), the name and the type.
class RemoteConfigParameter {
public:
    RemoteConfigParameter(std::string key, RemoteValue value, RemoteConfigParameterName name,
                          RemoteConfigParameterType type)
        : Key(std::move(key)), Value(std::move(value)), ParameterName(name), ParameterType(type) {}

    std::string Key;
    RemoteValue Value;
    RemoteConfigParameterName ParameterName;
    RemoteConfigParameterType ParameterType;
};

}  // namespace Tarnwick::RemoteData
