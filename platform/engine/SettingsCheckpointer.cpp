#include "platform/engine/SettingsCheckpointer.h"

#include <algorithm>
#include <chrono>
#include <utility>

namespace engine {

namespace {
// A checkpoint that fails (the disk, another process's lock) is tried again after a pause that
// doubles up to the longest; the commits themselves are safe from a crash meanwhile.
constexpr double kFirstRetrySeconds = 1.0;
constexpr double kLongestRetrySeconds = 30.0;
constexpr int kBusyTimeoutMs = 1000;
}  // namespace

SettingsCheckpointer::SettingsCheckpointer(std::string path)
    : path_(std::move(path)), thread_([this] { Run(); }) {}

SettingsCheckpointer::~SettingsCheckpointer() {
    Stop();
}

void SettingsCheckpointer::Notify() {
    {
        std::lock_guard lock(mutex_);
        ++committed_;
    }
    wake_.notify_one();
}

void SettingsCheckpointer::Stop() {
    if (!thread_.joinable()) return;
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    thread_.join();
    Close();
}

void SettingsCheckpointer::Close() {
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
}

bool SettingsCheckpointer::Checkpoint() {
    if (!db_) {
        // The writer made the file and switched it to WAL before its first commit.
        if (sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) !=
            SQLITE_OK) {
            Close();
            return false;
        }
        sqlite3_busy_timeout(db_, kBusyTimeoutMs);
        sqlite3_db_config(db_, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
        sqlite3_db_config(db_, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
        // The checkpoint's syncs follow this connection's level: NORMAL syncs the log before it
        // is copied and the database file after.
        if (sqlite3_exec(db_, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr) != SQLITE_OK) {
            Close();
            return false;
        }
    }
    const int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    if (rc == SQLITE_OK) return true;
    // A file replaced or damaged under the game is opened afresh on the next attempt.
    Close();
    return false;
}

void SettingsCheckpointer::Run() {
    uint64_t synced = 0;
    double retryIn = 0;
    std::unique_lock lock(mutex_);
    while (true) {
        if (retryIn > 0) {
            wake_.wait_for(lock, std::chrono::duration<double>(retryIn), [&] { return stop_; });
        } else {
            wake_.wait(lock, [&] { return stop_ || committed_ != synced; });
        }
        const bool last = stop_;
        const uint64_t seen = committed_;
        if (seen == synced) {
            if (last) return;
            continue;
        }
        lock.unlock();
        const bool ok = Checkpoint();
        lock.lock();
        if (ok) {
            synced = seen;
            retryIn = 0;
        } else {
            retryIn = retryIn > 0 ? std::min(retryIn * 2, kLongestRetrySeconds) : kFirstRetrySeconds;
        }
        // What is still unsynced at quit is synced by the writer's own close.
        if (last) return;
    }
}

}  // namespace engine
