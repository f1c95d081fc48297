#pragma once
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/engine/SettingsValue.h"

namespace engine {

// The settings file as found on disk, read without changing a byte of it: opened read-only,
// checked with quick_check, its schema and every row checked against what the store writes.
class SettingsFile {
public:
    enum class State {
        Missing,     // nothing there: a fresh store is created
        Healthy,     // `values` hold every row that reads as its kind (an empty database counts as
                     // healthy); `dropped` names the rows that do not
        Damaged,     // not a settings store: move it aside and start with defaults
        Unreadable,  // there but cannot be read now (locked, no permission): leave it alone
    };

    struct Inspection {
        State state = State::Missing;
        bool hasSchema = false;  // the prefs table exists
        std::string reason;      // what was wrong, for Damaged and Unreadable
        int code = 0;            // SQLite's primary result code of a failed step
        std::unordered_map<std::string, SettingsValue> values;
        std::vector<std::string> dropped;  // "row 3 of prefs: value of 'Sound' (kind 0) is a text"
    };

    // The row layout the store writes: prefs(key TEXT PRIMARY KEY NOT NULL, kind, value).
    enum Kind { kInt = 0, kFloat = 1, kString = 2 };
    static constexpr const char* kCreateTable =
        "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value)";

    static Inspection Inspect(const std::string& path);

    // Renames the file (and its -wal, -shm and -journal companions) to
    // "<path>.corrupt-<UTC time>" unchanged. Returns the new name, or "" with `error` set.
    static std::string MoveAside(const std::string& path, std::string& error);
    // Copies the file and its -wal and -journal companions, byte for byte, to the name MoveAside
    // would pick, leaving them in place. Returns the copy's name, or "" with `error` set.
    static std::string CopyAside(const std::string& path, std::string& error);
};

}  // namespace engine
