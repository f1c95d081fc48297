#pragma once
#include <sqlite3.h>

#include <string>
#include <unordered_map>
#include <unordered_set>
#include <variant>

#include "platform/engine/System.h"

namespace engine {

// Backing of Settings: an in-memory map over a SQLite table (WAL), loaded on first use.
class SettingsStore : public System {
public:
    using Value = std::variant<int, float, std::string>;

    ~SettingsStore() override;

    const Value* Find(const std::string& key);
    void Set(const std::string& key, Value v);
    void Erase(const std::string& key);
    void EraseAll();
    bool Save();
    std::string path();

    void EndFrame() override;

    static constexpr const char* kFileName = "settings.sqlite3";

private:
    void EnsureLoaded();
    bool OpenAndLoad(const std::string& file);
    void MoveAside(const std::string& file, const std::string& reason);
    void Close();
    void MarkDirty(const std::string& key);

    bool loaded_ = false;
    std::string file_;
    sqlite3* db_ = nullptr;
    std::unordered_map<std::string, Value> values_;
    std::unordered_set<std::string> dirty_;
    bool clearAll_ = false;
    double dirtySince_ = -1;
};

}  // namespace engine
