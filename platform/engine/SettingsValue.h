#pragma once
#include <optional>
#include <string>
#include <unordered_map>
#include <variant>

namespace engine {

// One stored setting, and a set of changes on its way to the settings file.
using SettingsValue = std::variant<int, float, std::string>;

struct SettingsBatch {
    bool clearAll = false;  // delete every row before applying `changes`
    std::unordered_map<std::string, std::optional<SettingsValue>> changes;  // nullopt: delete the key

    bool empty() const { return !clearAll && changes.empty(); }
    // Applies `later` on top of this batch, as if both were committed one after the other.
    void Merge(SettingsBatch&& later);
};

}  // namespace engine
