#pragma once
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/engine/SettingsValue.h"
#include "platform/engine/System.h"

namespace engine {

class SettingsWriter;

// Backing of Settings: the values in memory, loaded on first use from a file that has been
// checked read-only first (SettingsFile), and written by a SettingsWriter thread. Each frame
// hands the changes made during it to the writer, so a value set is on disk a commit later.
// A store that cannot be used (damaged and not movable, unreadable, read-only, full, locked)
// never stops the game: it plays on with its values in memory and says so once on stderr.
// Rows that do not read as their kind are dropped (the file as found copied aside first), and
// changes that could not be written at quit wait in a sidecar file for the next start.
class SettingsStore : public System {
public:
    using Value = SettingsValue;

    SettingsStore();
    ~SettingsStore() override;

    const Value* Find(const std::string& key);
    void Set(const std::string& key, Value v);
    void Erase(const std::string& key);
    // Hands the changes to the writer now. False when the store is known not to be saving.
    bool Save();
    // Save, then wait up to `seconds` for the disk. True when everything set is written.
    bool Flush(double seconds);
    std::string path();

    void EndFrame() override;

    static constexpr const char* kFileName = "settings.sqlite3";

private:
    void EnsureLoaded();
    bool LoadFile();  // false: nothing may be written this run
    bool KeepReadableRows(const std::vector<std::string>& dropped);
    bool ApplySidecar();
    void LogReports();

    bool loaded_ = false;
    std::string file_;
    std::unordered_map<std::string, Value> values_;
    SettingsBatch pending_;
    std::unique_ptr<SettingsWriter> writer_;  // null: nothing is written this run
};

}  // namespace engine
