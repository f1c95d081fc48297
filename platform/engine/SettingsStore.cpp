/*
 * Keeps the settings in a map that answers reads at once, and collects changes in a pending batch
 * that goes to the writer thread at the end of a frame, on Save or Flush, and at destruction. The
 * first access loads the file, lays the changes kept from the last run over it, and starts the
 * writer only if the file may be written. Without a writer, reads and changes still work but last
 * only as long as the store. Whatever the writer could not commit by the end is put in the sidecar
 * for the next start.
 */
#include "platform/engine/SettingsStore.h"

#include <unistd.h>

#include <optional>
#include <utility>

#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/engine/SettingsFile.h"
#include "platform/engine/SettingsSidecar.h"
#include "platform/engine/SettingsWriter.h"

namespace engine {

namespace {
// Twice the time a commit may wait for another connection's lock: 2.0 * 1000 / 1000 = 2 seconds.
constexpr double kQuitFlushSeconds = 2.0 * SettingsWriter::kBusyTimeoutMs / 1000.0;
}

// Defined here, not in the header, because unique_ptr needs the complete SettingsWriter type,
// which the header only declares.
SettingsStore::SettingsStore() = default;

// The order matters: Stop joins the thread, and only then may TakeUnsaved be called and the
// reports of the last attempt be collected. Changes that came from an earlier sidecar and were
// never committed are still among the unsaved ones, so writing the new sidecar over the old one
// keeps them.
SettingsStore::~SettingsStore() {
    if (!writer_) return;
    writer_->Submit(std::move(pending_));
    writer_->WaitUntilWritten(kQuitFlushSeconds);
    const size_t lost = writer_->Stop();
    LogReports();
    if (lost == 0) return;
    const std::string sidecar = SettingsSidecar::PathFor(file_);
    std::string error;
    if (SettingsSidecar::Write(sidecar, writer_->TakeUnsaved(), error))
        Log::Alert("Settings store " + file_ + ": " + std::to_string(lost) +
                   " changes could not be saved at quit; kept in " + sidecar + " for the next start");
    else
        Log::Alert("Settings store " + file_ + ": " + std::to_string(lost) +
                   " changes could not be saved at quit, nor kept beside it (" + error + ")");
}

// file_ is empty until the first load, so asking for the path triggers it.
std::string SettingsStore::path() {
    EnsureLoaded();
    return file_;
}

void SettingsStore::EnsureLoaded() {
    if (loaded_) return;
    // Set before the work starts, so a load that fails is not tried again on the next access.
    loaded_ = true;
    file_ = Application::persistentDataPath() + "/" + kFileName;
    // Must come before the writer exists: its thread opens the file at once, creating it if
    // missing, while the inspection and any move or copy aside need it as it was found.
    if (!LoadFile()) {
        ApplySidecar();  // in memory only: nothing is written this run
        return;
    }
    writer_ = std::make_unique<SettingsWriter>(file_);
    if (ApplySidecar()) writer_->RemoveWhenWritten(SettingsSidecar::PathFor(file_));
    if (!pending_.empty()) writer_->Submit(std::exchange(pending_, {}));
}

bool SettingsStore::LoadFile() {
    SettingsFile::Inspection found = SettingsFile::Inspect(file_);
    switch (found.state) {
        case SettingsFile::State::Missing:
            return true;
        case SettingsFile::State::Healthy:
            // Moved in first, because KeepReadableRows builds its rewrite from values_.
            values_ = std::move(found.values);
            if (!found.dropped.empty()) return KeepReadableRows(found.dropped);
            return true;
        case SettingsFile::State::Damaged: {
            std::string error;
            const std::string aside = SettingsFile::MoveAside(file_, error);
            if (aside.empty()) {
                Log::Alert("Settings store " + file_ + " is damaged (" + found.reason +
                           ") and cannot be moved aside (" + error +
                           "); playing with defaults in memory, nothing will be saved");
                return false;
            }
            Log::Alert("Settings store " + file_ + " is damaged (" + found.reason + "); moved aside to " +
                       aside + "; starting with defaults");
            // The damaged file has left this path, so the writer can create a new one there.
            return true;
        }
        case SettingsFile::State::Unreadable:
            // Writing now could replace values this run never saw.
            Log::Alert("Settings store " + file_ + " cannot be read (" + found.reason +
                       "); playing with defaults in memory, nothing will be saved");
            return false;
    }
    // Reached only by a state outside the enum; it counts as not writable.
    return false;
}

// Rows that do not read as their kind cost only themselves: the file as found is copied aside
// for whoever wants to look at it, and the first commit rewrites the store with the rest.
bool SettingsStore::KeepReadableRows(const std::vector<std::string>& dropped) {
    std::string which;
    for (const std::string& d : dropped) which += (which.empty() ? "" : "; ") + d;
    const std::string rows = std::to_string(dropped.size()) + (dropped.size() == 1 ? " row" : " rows");
    const std::string kept = std::to_string(values_.size()) + (values_.size() == 1 ? " value" : " values");
    std::string error;
    const std::string copy = SettingsFile::CopyAside(file_, error);
    // The file on disk is then the only record of the unreadable rows, so false keeps a writer
    // from being started and rewriting it.
    if (copy.empty()) {
        Log::Alert("Settings store " + file_ + " has " + rows + " that cannot be read (" + which +
                   ") and cannot be copied aside (" + error + "); playing with the other " + kept +
                   " in memory, nothing will be saved");
        return false;
    }
    Log::Alert("Settings store " + file_ + ": dropped " + rows + " that cannot be read (" + which +
               "); the file as it was is copied aside to " + copy + "; starting with the other " + kept);
    // The dropped rows are known here only by their descriptions, so they can't be erased by key.
    // Instead everything is deleted and the good values are put back: with 5 rows and 2 dropped,
    // the batch is a clear plus 3 changes. The writer commits it as one transaction, so a failure
    // leaves the old rows in place.
    pending_.clearAll = true;
    for (const auto& [key, value] : values_) pending_.changes.emplace(key, value);
    return true;
}

// The changes the last run could not save, over what the file holds. True when there were any.
bool SettingsStore::ApplySidecar() {
    const std::string sidecar = SettingsSidecar::PathFor(file_);
    std::string error;
    std::optional<SettingsBatch> kept = SettingsSidecar::Read(sidecar, error);
    if (!kept) {
        if (error.empty()) return false;
        Log::Alert("Settings store " + file_ + ": the changes kept in " + sidecar + " cannot be read (" +
                   error + "); left out");
        ::unlink(sidecar.c_str());
        return false;
    }
    // Same order as in the writer's commit: the clear first, then the changes, so memory ends up
    // matching the file.
    if (kept->clearAll) values_.clear();
    for (const auto& [key, value] : kept->changes) {
        if (value)
            values_.insert_or_assign(key, *value);
        else
            values_.erase(key);
    }
    Log::Info("Settings store " + file_ + ": applied " + std::to_string(kept->changes.size()) +
              " changes the last run could not save (" + sidecar + ")");
    // Goes on top of pending_, which may already hold the rewrite from KeepReadableRows, so the
    // kept changes win. Comes last because it moves the batch that the loop and the log line read.
    pending_.Merge(std::move(*kept));
    return true;
}

// Needs a writer; callers make sure of that first. Taking the reports empties the writer's list,
// so each is logged once.
void SettingsStore::LogReports() {
    for (auto& r : writer_->TakeReports()) {
        if (r.failure)
            Log::Alert(r.text);
        else
            Log::Info(r.text);
    }
}

// The pointer leads into values_ and stays valid until the key is erased or the store destroyed; a
// later Set of the same key changes the value it points to.
const SettingsStore::Value* SettingsStore::Find(const std::string& key) {
    EnsureLoaded();
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

void SettingsStore::Set(const std::string& key, Value v) {
    EnsureLoaded();
    // Copied here before the move below empties v. If a key is set several times before the next
    // hand-over, only its last value is sent.
    pending_.changes.insert_or_assign(key, v);
    values_.insert_or_assign(key, std::move(v));
}

void SettingsStore::Erase(const std::string& key) {
    EnsureLoaded();
    values_.erase(key);
    // Recorded even if the key is not in memory; nullopt tells the writer to delete the row.
    pending_.changes.insert_or_assign(key, std::nullopt);
}

// True means only that no failure is known so far, as the batch just submitted may still be
// waiting. Use Flush to learn whether it was committed.
bool SettingsStore::Save() {
    EnsureLoaded();
    if (!writer_) return false;
    // exchange rather than a plain move, which would leave clearAll set and make the next batch
    // delete every row again.
    if (!pending_.empty()) writer_->Submit(std::exchange(pending_, {}));
    return !writer_->failing();
}

bool SettingsStore::Flush(double seconds) {
    if (!Save()) return false;
    const bool written = writer_->WaitUntilWritten(seconds);
    LogReports();
    return written;
}

// Does not load the store: with no writer, either nothing has used the settings yet or this run
// stays in memory. While saves fail, batches are still handed over, and the writer merges them for
// its next attempt.
void SettingsStore::EndFrame() {
    if (!writer_) return;
    if (!pending_.empty()) writer_->Submit(std::exchange(pending_, {}));
    LogReports();
}

}  // namespace engine
