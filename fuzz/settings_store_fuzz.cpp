// libFuzzer target: the settings store's reader (engine::SettingsFile::Inspect: the schema and
// the kind of every row) and the sidecar of changes kept at quit (engine::SettingsSidecar).
// Input starting with the sidecar's first line is read as a sidecar: whatever parses formats
// and parses back to the same changes. Anything else is run as SQL into a fresh file (bounded
// in work and size), which the reader then inspects: a healthy verdict holds only values of the
// store's three kinds, and they survive the sidecar's round trip.
// Build and run with fuzz/fuzz.sh (fuzz/README.md).
#include <sqlite3.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/engine/SettingsFile.h"
#include "platform/engine/SettingsSidecar.h"

namespace {

using engine::SettingsBatch;
using engine::SettingsSidecar;

// In memory-backed /dev/shm where there is one: the target writes and reads a store per input.
std::string StorePath() {
    static const std::string path = std::string(::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp") +
                                    "/rickshaw-settings-fuzz-" + std::to_string(::getpid()) + ".sqlite3";
    return path;
}

void Remove(const std::string& path) {
    for (const char* side : {"", "-wal", "-shm", "-journal"}) ::unlink((path + side).c_str());
}

bool Same(const SettingsBatch& a, const SettingsBatch& b) {
    if (a.clearAll != b.clearAll || a.changes.size() != b.changes.size()) return false;
    for (const auto& [key, value] : a.changes) {
        auto it = b.changes.find(key);
        if (it == b.changes.end() || it->second.has_value() != value.has_value()) return false;
        if (!value) continue;
        const auto* f = std::get_if<float>(&*value);
        const auto* g = std::get_if<float>(&*it->second);
        if (f && g) {
            if (!(*f == *g || (*f != *f && *g != *g))) return false;  // NaN reads back as NaN
        } else if (*value != *it->second) {
            return false;
        }
    }
    return true;
}

void RoundTrip(const SettingsBatch& batch) {
    std::string error;
    auto back = SettingsSidecar::Parse(SettingsSidecar::Format(batch), error);
    if (!back || !Same(batch, *back)) std::abort();
}

// Interrupts runaway statements (recursive queries) after about twenty thousand steps: a
// store's statements need far fewer.
int Budget(void* calls) {
    return ++*static_cast<int*>(calls) > 200;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (text.rfind(SettingsSidecar::kHeader, 0) == 0) {
        std::string error;
        if (auto batch = SettingsSidecar::Parse(text, error)) RoundTrip(*batch);
        return 0;
    }
    const std::string path = StorePath();
    Remove(path);
    sqlite3* db = nullptr;
    int calls = 0;
    if (sqlite3_open(path.c_str(), &db) == SQLITE_OK) {
        sqlite3_limit(db, SQLITE_LIMIT_LENGTH, 1 << 16);
        sqlite3_limit(db, SQLITE_LIMIT_ATTACHED, 0);  // no other files: ATTACH, VACUUM INTO
        sqlite3_progress_handler(db, 100, &Budget, &calls);
        // No syncs: the file only has to exist for the reader that follows.
        sqlite3_exec(db, "PRAGMA max_page_count=256; PRAGMA synchronous=OFF; PRAGMA journal_mode=MEMORY",
                     nullptr, nullptr, nullptr);
        sqlite3_exec(db, text.c_str(), nullptr, nullptr, nullptr);
    }
    sqlite3_close(db);
    engine::SettingsFile::Inspection found = engine::SettingsFile::Inspect(path);
    if (found.state == engine::SettingsFile::State::Healthy) {
        SettingsBatch batch;
        for (auto& [key, value] : found.values) batch.changes.emplace(key, value);
        RoundTrip(batch);
    } else if (!found.values.empty()) {
        std::abort();
    }
    Remove(path);
    return 0;
}
