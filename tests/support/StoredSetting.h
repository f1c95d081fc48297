#pragma once
#include <sqlite3.h>

#include <optional>
#include <string>

namespace e2e {

// An integer a finished run left in its settings store, read as another process would.
inline std::optional<int> StoredSetting(const std::string& store, const std::string& key) {
    sqlite3* db = nullptr;
    std::optional<int> v;
    if (sqlite3_open_v2(store.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* q = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key=?1", -1, &q, nullptr) == SQLITE_OK) {
            sqlite3_bind_text(q, 1, key.c_str(), -1, SQLITE_TRANSIENT);
            if (sqlite3_step(q) == SQLITE_ROW) v = sqlite3_column_int(q, 0);
        }
        sqlite3_finalize(q);
    }
    sqlite3_close(db);
    return v;
}

}  // namespace e2e
