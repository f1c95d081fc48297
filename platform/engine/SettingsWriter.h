#pragma once
#include <sqlite3.h>

#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/SettingsCheckpointer.h"
#include "platform/engine/SettingsValue.h"

namespace engine {

// The thread that writes the settings file, so that no frame waits for the disk or for another
// process's lock. The main loop hands over batches of changes (a constant-time step); the
// writer merges what has arrived and commits it in one transaction, at once: a commit only
// writes to the log, so a value is safe from a crash of the game as soon as it is committed,
// and the sync that keeps it through a power loss follows on the checkpointer's thread. When a
// commit fails (read-only file or folder, full disk, locked store) the changes are kept and retried
// after 1 s, then 2 s, 4 s ... up to 30 s, and the failure is reported once per episode.
class SettingsWriter {
public:
    explicit SettingsWriter(std::string path);
    ~SettingsWriter();  // Stop()

    SettingsWriter(const SettingsWriter&) = delete;
    SettingsWriter& operator=(const SettingsWriter&) = delete;

    void Submit(SettingsBatch&& batch);
    // Deletes `file` once what was submitted before this call is committed (the kept changes of
    // the last run, applied now).
    void RemoveWhenWritten(std::string file);
    // Waits until everything submitted is committed (safe from a crash of the game from then
    // on); false at once while commits fail, or when `seconds` pass first.
    bool WaitUntilWritten(double seconds);
    bool failing() const;
    // Makes one last attempt at what is unsaved (bounded by the busy timeout), then joins the
    // thread. Returns how many changes could not be written.
    size_t Stop();
    // After Stop: the changes that could not be written.
    SettingsBatch TakeUnsaved();

    // What the main loop should log: the first failure of an episode, and the recovery.
    struct Report {
        bool failure;
        std::string text;
    };
    std::vector<Report> TakeReports();

    static constexpr int kBusyTimeoutMs = 1000;

private:
    void Run();
    bool Open(std::string& error);
    bool Commit(const SettingsBatch& batch, std::string& error);
    static bool Step(sqlite3_stmt* statement);  // steps a statement without results and resets it
    void Close();
    std::string CannotSave(const std::string& error) const;

    const std::string path_;
    sqlite3* db_ = nullptr;        // writer thread only
    sqlite3_stmt* put_ = nullptr;  // prepared once per connection
    sqlite3_stmt* erase_ = nullptr;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    sqlite3_stmt* rollback_ = nullptr;
    std::vector<SettingsBatch> spareInbox_;  // writer thread only: storage it trades with inbox_
    SettingsBatch unsaved_;                  // writer thread only

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable written_;
    std::vector<SettingsBatch> inbox_;
    std::vector<Report> reports_;
    std::string removeWhenWritten_;
    bool busy_ = false;  // the writer holds batches it has not committed yet
    bool failing_ = false;
    bool stop_ = false;
    size_t lost_ = 0;
    SettingsCheckpointer checkpointer_;
    std::thread thread_;  // last: starts after the members it uses
};

}  // namespace engine
