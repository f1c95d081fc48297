#pragma once
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <iterator>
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

}  // namespace rickshaw_test
