#pragma once
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

// Helpers for tests that damage, inspect or plant settings stores and other data files.
namespace rickshaw_test {

inline std::string FileBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Runs SQL on a database file of its own (another program's, or a hand-damaged store).
inline void MakeDatabase(const std::string& file, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    sqlite3_close(db);
}

// The damaged stores the game moved aside in `dir` (their own log files left out).
inline std::vector<std::filesystem::path> MovedAside(const std::string& dir) {
    std::vector<std::filesystem::path> found;
    for (auto& e : std::filesystem::directory_iterator(dir)) {
        const std::string name = e.path().filename().string();
        if (name.rfind("settings.sqlite3.corrupt-", 0) == 0 && !name.ends_with("-wal") &&
            !name.ends_with("-shm"))
            found.push_back(e.path());
    }
    return found;
}

// The value of `key` as another reader of the store file finds it on the disk now (what the
// writer threads have not written yet is not there); empty when absent or unreadable.
inline std::optional<std::string> OnDisk(const std::string& storeFile, const std::string& key) {
    sqlite3* db = nullptr;
    std::optional<std::string> value;
    if (sqlite3_open_v2(storeFile.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* q = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?1", -1, &q, nullptr) == SQLITE_OK) {
            sqlite3_bind_text(q, 1, key.c_str(), -1, SQLITE_TRANSIENT);
            if (sqlite3_step(q) == SQLITE_ROW) {
                const unsigned char* text = sqlite3_column_text(q, 0);
                value = text ? std::string(reinterpret_cast<const char*>(text)) : std::string();
            }
        }
        sqlite3_finalize(q);
    }
    sqlite3_close(db);
    return value;
}

}  // namespace rickshaw_test
