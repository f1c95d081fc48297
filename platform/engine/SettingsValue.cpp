/*
 * Folds two batches of setting changes into one whose single commit leaves the same rows.
 */
#include "platform/engine/SettingsValue.h"

namespace engine {

void SettingsBatch::Merge(SettingsBatch&& later) {
    if (later.clearAll) {
        // Earlier changes can go, since the clear would delete their rows anyway.
        clearAll = true;
        changes = std::move(later.changes);
        return;
    }
    if (changes.empty()) {
        changes = std::move(later.changes);
        return;
    }
    for (auto& [key, value] : later.changes) changes.insert_or_assign(key, std::move(value));
}

}  // namespace engine
