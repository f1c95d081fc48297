#include "platform/engine/SettingsStore.h"

#include <ctime>
#include <filesystem>

#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"

namespace engine {

namespace {
constexpr double kAutoSaveDelay = 0.5;  // real seconds after the first unsaved write

enum Kind { kInt = 0, kFloat = 1, kString = 2 };

bool Exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }
}  // namespace

SettingsStore::~SettingsStore() {
    if (loaded_) Save();
    Close();
}

std::string SettingsStore::path() {
    EnsureLoaded();
    return file_;
}

void SettingsStore::Close() {
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
}

void SettingsStore::EnsureLoaded() {
    if (loaded_) return;
    loaded_ = true;
    file_ = Application::persistentDataPath() + "/" + kFileName;
    if (OpenAndLoad(file_)) return;
    MoveAside(file_, sqlite3_errmsg(db_) ? sqlite3_errmsg(db_) : "unreadable");
    Close();
    values_.clear();
    if (!OpenAndLoad(file_)) {
        Log::Error(std::string("Settings store cannot be created at ") + file_ + "; settings will not persist");
        Close();
    }
}

bool SettingsStore::OpenAndLoad(const std::string& file) {
    if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                        nullptr) != SQLITE_OK)
        return false;
    sqlite3_busy_timeout(db_, 2000);
    if (!Exec(db_, "PRAGMA journal_mode=WAL") || !Exec(db_, "PRAGMA synchronous=NORMAL") ||
        !Exec(db_, "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value)"))
        return false;
    sqlite3_stmt* check = nullptr;
    bool ok = sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &check, nullptr) == SQLITE_OK &&
              sqlite3_step(check) == SQLITE_ROW &&
              std::string(reinterpret_cast<const char*>(sqlite3_column_text(check, 0))) == "ok";
    sqlite3_finalize(check);
    if (!ok) return false;

    sqlite3_stmt* q = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT key, kind, value FROM prefs", -1, &q, nullptr) != SQLITE_OK) return false;
    int rc;
    while ((rc = sqlite3_step(q)) == SQLITE_ROW) {
        std::string key = reinterpret_cast<const char*>(sqlite3_column_text(q, 0));
        switch (sqlite3_column_int(q, 1)) {
            case kInt: values_[key] = static_cast<int>(sqlite3_column_int64(q, 2)); break;
            case kFloat: values_[key] = static_cast<float>(sqlite3_column_double(q, 2)); break;
            default: {
                const unsigned char* t = sqlite3_column_text(q, 2);
                values_[key] = std::string(t ? reinterpret_cast<const char*>(t) : "");
            }
        }
    }
    sqlite3_finalize(q);
    return rc == SQLITE_DONE;
}

void SettingsStore::MoveAside(const std::string& file, const std::string& reason) {
    std::time_t now = std::time(nullptr);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::gmtime(&now));
    std::string target = file + ".corrupt-" + stamp;
    for (int n = 1; std::filesystem::exists(target); ++n) target = file + ".corrupt-" + stamp + "-" + std::to_string(n);
    Close();
    std::error_code ec;
    std::filesystem::rename(file, target, ec);
    for (const char* side : {"-wal", "-shm"}) {
        std::error_code ignored;
        if (std::filesystem::exists(file + side)) std::filesystem::rename(file + side, target + side, ignored);
    }
    Log::Error("Settings store " + file + " could not be read (" + reason + "); moved aside to " + target +
               (ec ? " failed: " + ec.message() : "") + "; starting with defaults");
}

const SettingsStore::Value* SettingsStore::Find(const std::string& key) {
    EnsureLoaded();
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

void SettingsStore::MarkDirty(const std::string& key) {
    dirty_.insert(key);
    if (dirtySince_ < 0) dirtySince_ = Time::realtimeSinceStartupAsDouble();
}

void SettingsStore::Set(const std::string& key, Value v) {
    EnsureLoaded();
    values_[key] = std::move(v);
    MarkDirty(key);
}

void SettingsStore::Erase(const std::string& key) {
    EnsureLoaded();
    values_.erase(key);
    MarkDirty(key);
}

void SettingsStore::EraseAll() {
    EnsureLoaded();
    values_.clear();
    dirty_.clear();
    clearAll_ = true;
    if (dirtySince_ < 0) dirtySince_ = Time::realtimeSinceStartupAsDouble();
}

bool SettingsStore::Save() {
    EnsureLoaded();
    if (dirty_.empty() && !clearAll_) return true;
    if (!db_) return false;
    bool ok = Exec(db_, "BEGIN IMMEDIATE");
    if (ok && clearAll_) ok = Exec(db_, "DELETE FROM prefs");
    sqlite3_stmt* put = nullptr;
    sqlite3_stmt* del = nullptr;
    ok = ok && sqlite3_prepare_v2(db_, "INSERT OR REPLACE INTO prefs(key, kind, value) VALUES(?1, ?2, ?3)", -1, &put,
                                  nullptr) == SQLITE_OK;
    ok = ok && sqlite3_prepare_v2(db_, "DELETE FROM prefs WHERE key = ?1", -1, &del, nullptr) == SQLITE_OK;
    for (auto it = dirty_.begin(); ok && it != dirty_.end(); ++it) {
        auto v = values_.find(*it);
        sqlite3_stmt* s = v == values_.end() ? del : put;
        sqlite3_reset(s);
        sqlite3_bind_text(s, 1, it->c_str(), static_cast<int>(it->size()), SQLITE_TRANSIENT);
        if (v != values_.end()) {
            if (auto* i = std::get_if<int>(&v->second)) {
                sqlite3_bind_int(s, 2, kInt);
                sqlite3_bind_int64(s, 3, *i);
            } else if (auto* f = std::get_if<float>(&v->second)) {
                sqlite3_bind_int(s, 2, kFloat);
                sqlite3_bind_double(s, 3, *f);
            } else {
                const auto& t = std::get<std::string>(v->second);
                sqlite3_bind_int(s, 2, kString);
                sqlite3_bind_text(s, 3, t.c_str(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
            }
        }
        ok = sqlite3_step(s) == SQLITE_DONE;
    }
    sqlite3_finalize(put);
    sqlite3_finalize(del);
    ok = ok && Exec(db_, "COMMIT");
    if (!ok) {
        Log::Error(std::string("Settings could not be saved: ") + sqlite3_errmsg(db_));
        Exec(db_, "ROLLBACK");
        return false;
    }
    dirty_.clear();
    clearAll_ = false;
    dirtySince_ = -1;
    return true;
}

void SettingsStore::EndFrame() {
    if (dirtySince_ >= 0 && Time::realtimeSinceStartupAsDouble() - dirtySince_ >= kAutoSaveDelay) Save();
}

}  // namespace engine
