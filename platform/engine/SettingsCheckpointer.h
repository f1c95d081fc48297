#pragma once
#include <sqlite3.h>

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

namespace engine {

// Makes committed settings survive a power loss without holding up the next commit. The writer
// commits with synchronous=NORMAL: SQLite keeps such a commit through a crash of the process at
// once, but through a crash of the machine only once the log has been synced. This thread does
// that sync with a connection of its own: a PASSIVE checkpoint, which never waits for the writer
// and never makes it wait, syncs the log, copies it into the database file and syncs that.
// Commits that arrive while a checkpoint runs are taken by the next one.
class SettingsCheckpointer {
public:
    explicit SettingsCheckpointer(std::string path);
    ~SettingsCheckpointer();  // Stop()

    SettingsCheckpointer(const SettingsCheckpointer&) = delete;
    SettingsCheckpointer& operator=(const SettingsCheckpointer&) = delete;

    // The writer committed something.
    void Notify();
    // Checkpoints what is committed one last time, then joins the thread.
    void Stop();

private:
    void Run();
    bool Checkpoint();
    void Close();

    const std::string path_;
    sqlite3* db_ = nullptr;  // checkpoint thread only

    std::mutex mutex_;
    std::condition_variable wake_;
    uint64_t committed_ = 0;  // commits notified so far
    bool stop_ = false;
    std::thread thread_;  // last: starts after the members it uses
};

}  // namespace engine
