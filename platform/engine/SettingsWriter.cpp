#include "platform/engine/SettingsWriter.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <utility>

#include "platform/engine/Check.h"
#include "platform/engine/SettingsFile.h"

namespace engine {

namespace {

constexpr double kFirstRetrySeconds = 1.0;
constexpr double kLongestRetrySeconds = 30.0;

bool Exec(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

}  // namespace

SettingsWriter::SettingsWriter(std::string path)
    : path_(std::move(path)), checkpointer_(path_), thread_([this] { Run(); }) {}

SettingsWriter::~SettingsWriter() {
    Stop();
}

size_t SettingsWriter::Stop() {
    if (thread_.joinable()) {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        thread_.join();
        checkpointer_.Stop();
        Close();  // the last connection: SQLite checkpoints and syncs what is left
    }
    return lost_;
}

SettingsBatch SettingsWriter::TakeUnsaved() {
    RICKSHAW_CHECK(!thread_.joinable(), "SettingsWriter::TakeUnsaved before Stop");
    return std::exchange(unsaved_, {});
}

void SettingsWriter::RemoveWhenWritten(std::string file) {
    std::lock_guard lock(mutex_);
    removeWhenWritten_ = std::move(file);
}

void SettingsWriter::Submit(SettingsBatch&& batch) {
    if (batch.empty()) return;
    {
        std::lock_guard lock(mutex_);
        inbox_.push_back(std::move(batch));
        busy_ = true;
    }
    wake_.notify_one();
}

bool SettingsWriter::WaitUntilWritten(double seconds) {
    std::unique_lock lock(mutex_);
    written_.wait_for(lock, std::chrono::duration<double>(seconds), [&] { return !busy_ || failing_; });
    return !busy_;
}

bool SettingsWriter::failing() const {
    std::lock_guard lock(mutex_);
    return failing_;
}

std::vector<SettingsWriter::Report> SettingsWriter::TakeReports() {
    std::lock_guard lock(mutex_);
    return std::exchange(reports_, {});
}

std::string SettingsWriter::CannotSave(const std::string& error) const {
    return "Settings store " + path_ + " cannot be saved (" + error +
           "); playing on with the values in memory, retrying later";
}

void SettingsWriter::Close() {
    for (sqlite3_stmt** s : {&put_, &erase_, &begin_, &commit_, &rollback_}) {
        sqlite3_finalize(*s);
        *s = nullptr;
    }
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
}

bool SettingsWriter::Open(std::string& error) {
    if (db_) return true;
    int rc = sqlite3_open_v2(path_.c_str(), &db_,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    auto fail = [&](const std::string& step) {
        error = step + ": " + (db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc));
        Close();
        return false;
    };
    if (rc != SQLITE_OK) return fail("cannot open it for writing");
    // SQLite falls back to read-only without an error when the file does not allow writing.
    if (sqlite3_db_readonly(db_, "main") == 1) {
        error = "the file is read-only";
        Close();
        return false;
    }
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    sqlite3_db_config(db_, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(db_, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    // NORMAL, not FULL. SQLite keeps a WAL commit through a crash of the process whatever the
    // level; FULL adds a sync of the log to every commit so that it also survives a power loss.
    // That sync can take hundreds of milliseconds on a busy disk, and every value set meanwhile
    // would wait behind it. So commits here never sync (and never checkpoint), and the
    // checkpointer thread syncs what they wrote: after a power loss the store may lack the
    // commits of the last sync, but is never damaged (SQLite's guarantee for NORMAL in WAL).
    if (!Exec(db_, "PRAGMA journal_mode=WAL")) return fail("cannot switch to WAL");
    if (!Exec(db_, "PRAGMA synchronous=NORMAL")) return fail("cannot set synchronous");
    if (!Exec(db_, "PRAGMA wal_autocheckpoint=0")) return fail("cannot leave checkpoints to their thread");
    if (!Exec(db_, SettingsFile::kCreateTable)) return fail("cannot create the prefs table");
    // Kept for the connection's life, the transaction's brackets too: preparing them at every
    // commit was most of its allocations.
    auto prepare = [&](const char* sql, sqlite3_stmt** out) {
        return sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, out, nullptr) == SQLITE_OK;
    };
    if (!prepare("INSERT OR REPLACE INTO prefs(key, kind, value) VALUES(?1, ?2, ?3)", &put_) ||
        !prepare("DELETE FROM prefs WHERE key = ?1", &erase_) || !prepare("BEGIN IMMEDIATE", &begin_) ||
        !prepare("COMMIT", &commit_) || !prepare("ROLLBACK", &rollback_))
        return fail("cannot prepare the statements");
    return true;
}

bool SettingsWriter::Step(sqlite3_stmt* statement) {
    const bool ok = sqlite3_step(statement) == SQLITE_DONE;
    sqlite3_reset(statement);
    return ok;
}

bool SettingsWriter::Commit(const SettingsBatch& batch, std::string& error) {
    if (!Open(error)) return false;
    bool ok = Step(begin_);
    if (ok && batch.clearAll) ok = Exec(db_, "DELETE FROM prefs");
    for (auto it = batch.changes.begin(); ok && it != batch.changes.end(); ++it) {
        const auto& [key, value] = *it;
        sqlite3_stmt* s = value ? put_ : erase_;
        sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        if (value) {
            if (auto* i = std::get_if<int>(&*value)) {
                sqlite3_bind_int(s, 2, SettingsFile::kInt);
                sqlite3_bind_int64(s, 3, *i);
            } else if (auto* f = std::get_if<float>(&*value)) {
                sqlite3_bind_int(s, 2, SettingsFile::kFloat);
                sqlite3_bind_double(s, 3, *f);
            } else {
                const auto& t = std::get<std::string>(*value);
                sqlite3_bind_int(s, 2, SettingsFile::kString);
                sqlite3_bind_text(s, 3, t.data(), static_cast<int>(t.size()), SQLITE_STATIC);
            }
        }
        ok = Step(s);
        sqlite3_clear_bindings(s);  // the key and text were bound without a copy
    }
    if (!ok) error = sqlite3_errmsg(db_);
    if (ok && !Step(commit_)) {
        ok = false;
        error = sqlite3_errmsg(db_);
    }
    if (!ok) {
        if (!sqlite3_get_autocommit(db_)) Step(rollback_);
        // A store that became read-only or was replaced is opened afresh on the next attempt.
        Close();
    }
    return ok;
}

void SettingsWriter::Run() {
    double retryIn = 0;  // seconds until the next attempt after a failure; 0 when healthy
    std::unique_lock lock(mutex_);
    // Opened at once: a store that cannot be written is reported at start, not at the first save.
    if (std::string error; !Open(error)) {
        reports_.push_back({true, CannotSave(error)});
        failing_ = true;
        retryIn = kFirstRetrySeconds;
    }
    while (true) {
        if (retryIn > 0) {
            wake_.wait_for(lock, std::chrono::duration<double>(retryIn), [&] { return stop_; });
        } else {
            wake_.wait(lock, [&] { return stop_ || !inbox_.empty(); });
        }
        // Merging and committing happen without the lock, so that Submit never waits for them.
        // The two lists trade storage, so that a steady stream of batches allocates no list.
        std::vector<SettingsBatch> arrived;
        arrived.swap(spareInbox_);
        arrived.swap(inbox_);
        std::string remove = std::exchange(removeWhenWritten_, {});
        const bool last = stop_;
        lock.unlock();
        for (auto& b : arrived) unsaved_.Merge(std::move(b));
        arrived.clear();
        spareInbox_.swap(arrived);
        std::string error;
        const bool ok = unsaved_.empty() ? Open(error) : Commit(unsaved_, error);
        if (ok && !unsaved_.empty()) {
            SettingsBatch written = std::exchange(unsaved_, {});  // freed here, not under the lock
            checkpointer_.Notify();
        }
        if (ok && !remove.empty()) {
            ::unlink(remove.c_str());
            remove.clear();
        }
        lock.lock();
        if (!remove.empty() && removeWhenWritten_.empty()) removeWhenWritten_ = std::move(remove);
        if (ok) {
            if (failing_) reports_.push_back({false, "Settings store " + path_ + " saves again"});
            failing_ = false;
            retryIn = 0;
            busy_ = !inbox_.empty();
        } else {
            if (!failing_) reports_.push_back({true, CannotSave(error)});
            failing_ = true;
            retryIn = retryIn > 0 ? std::min(retryIn * 2, kLongestRetrySeconds) : kFirstRetrySeconds;
        }
        written_.notify_all();
        if (last) {
            if (!ok) lost_ = unsaved_.changes.size() + (unsaved_.clearAll ? 1 : 0);
            busy_ = false;
            return;
        }
    }
}

}  // namespace engine
