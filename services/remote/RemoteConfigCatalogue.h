#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <variant>

#include "services/remote/RemoteConfigParameter.h"

namespace Tarnwick::RemoteData {

// The remote parameters with their built-in defaults, in catalogue order (the order adapters walk
// them). Defaults that are settings of the build are read from `IdsAndConstants` when the
// catalogue is materialised.
struct RemoteConfigCatalogueRow {
    using Default = std::variant<int64_t, double, bool, const char*, std::string (*)()>;

    RemoteConfigParameterName name;
    const char* member;  // the name as text, for logs
    RemoteConfigParameterType type;
    Default defaultValue;
    const char* key = nullptr;  // the key in the remote service; null: the member name

    const char* Key() const { return key ? key : member; }
    RemoteValue MakeDefault() const;
};

std::span<const RemoteConfigCatalogueRow> RemoteConfigCatalogue();

// The member name of a catalogued parameter ("" for one without a row).
const char* ToString(RemoteConfigParameterName name);

}  // namespace Tarnwick::RemoteData
