/*
 * Keeps the settings in memory and passes changes on to a writer thread in batches. The first use
 * inspects the file and decides whether there will be a writer at all; without one, reads and
 * writes work on memory alone. Set and the erasing calls update both values_ and the pending
 * batch, so reads see a change at once, and Save, EndFrame or the destructor submits the batch.
 */
#include "platform/engine/SettingsStore.h"

#include <utility>

#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/engine/SettingsFile.h"
#include "platform/engine/SettingsWriter.h"

namespace engine {

namespace {
// Twice the writer's busy timeout, in seconds, so one full wait for a lock does not use up the
// time allowed at quit.
constexpr double kQuitFlushSeconds = 2.0 * SettingsWriter::kBusyTimeoutMs / 1000.0;
}

SettingsStore::SettingsStore() = default;

SettingsStore::~SettingsStore() {
    if (!writer_) return;
    // The order matters: submit the last changes, give them time to be written, then stop the
    // thread. Reports are taken after that, so the final ones are logged too.
    writer_->Submit(std::move(pending_));
    writer_->WaitUntilWritten(kQuitFlushSeconds);
    const size_t lost = writer_->Stop();
    LogReports();
    if (lost > 0)
        Log::Alert("Settings store " + file_ + ": " + std::to_string(lost) +
                   " changes could not be saved at quit");
}

std::string SettingsStore::path() {
    EnsureLoaded();
    return file_;
}

void SettingsStore::EnsureLoaded() {
    if (loaded_) return;
    // Set before the work, so a store that ends in one of the early returns below is not inspected
    // again on each call.
    loaded_ = true;
    file_ = Application::persistentDataPath() + "/" + kFileName;
    SettingsFile::Inspection found = SettingsFile::Inspect(file_);
    switch (found.state) {
        case SettingsFile::State::Missing:
            break;
        case SettingsFile::State::Healthy:
            values_ = std::move(found.values);
            break;
        case SettingsFile::State::Damaged: {
            std::string error;
            const std::string aside = SettingsFile::MoveAside(file_, error);
            if (aside.empty()) {
                Log::Alert("Settings store " + file_ + " is damaged (" + found.reason +
                           ") and cannot be moved aside (" + error +
                           "); playing with defaults in memory, nothing will be saved");
                return;
            }
            Log::Alert("Settings store " + file_ + " is damaged (" + found.reason + "); moved aside to " +
                       aside + "; starting with defaults");
            break;
        }
        case SettingsFile::State::Unreadable:
            // Writing now could replace values this run never saw.
            Log::Alert("Settings store " + file_ + " cannot be read (" + found.reason +
                       "); playing with defaults in memory, nothing will be saved");
            return;
    }
    // Reached for a missing, healthy or moved-aside file; the early returns leave writer_ null.
    writer_ = std::make_unique<SettingsWriter>(file_);
}

void SettingsStore::LogReports() {
    for (auto& r : writer_->TakeReports()) {
        if (r.failure)
            Log::Alert(r.text);
        else
            Log::Info(r.text);
    }
}

const SettingsStore::Value* SettingsStore::Find(const std::string& key) {
    EnsureLoaded();
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

void SettingsStore::Set(const std::string& key, Value v) {
    EnsureLoaded();
    // The batch takes a copy first and values_ takes the original; the other way round, the batch
    // would get a moved-from value.
    pending_.changes.insert_or_assign(key, v);
    values_.insert_or_assign(key, std::move(v));
}

void SettingsStore::Erase(const std::string& key) {
    EnsureLoaded();
    values_.erase(key);
    // An empty optional stands for a deletion. There is one entry per key, so the last change
    // before a submit wins.
    pending_.changes.insert_or_assign(key, std::nullopt);
}

void SettingsStore::EraseAll() {
    EnsureLoaded();
    values_.clear();
    // Earlier changes are moot once everything is cleared: Set a, EraseAll, Set b leaves clearAll
    // and b alone.
    pending_ = {};
    pending_.clearAll = true;
}

bool SettingsStore::Save() {
    EnsureLoaded();
    if (!writer_) return false;
    // exchange leaves a fresh empty batch behind for the next changes.
    if (!pending_.empty()) writer_->Submit(std::exchange(pending_, {}));
    return !writer_->failing();
}

bool SettingsStore::Flush(double seconds) {
    // A store that is not saving returns here without waiting; past this point writer_ is not
    // null.
    if (!Save()) return false;
    const bool written = writer_->WaitUntilWritten(seconds);
    LogReports();
    return written;
}

void SettingsStore::EndFrame() {
    // Does not trigger loading, so a run that never uses settings leaves the file untouched.
    if (!writer_) return;
    if (!pending_.empty()) writer_->Submit(std::exchange(pending_, {}));
    LogReports();
}

}  // namespace engine
