#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Whole files written so that a crash cannot tear them: the bytes go to a temporary file in the
// same folder ("<name>.tmp-<pid>-<n>"), are flushed to disk, and the temporary is renamed over
// the target in one step. A reader sees the old file or the new one, never a part of either.
class AtomicFile {
public:
    // False, with the target unchanged and no temporary left, when any step fails; `error` then
    // names the step and the system's reason.
    static bool Write(const std::string& path, std::string_view bytes, std::string* error = nullptr);

    // The whole file, or nothing when it is missing, unreadable, not a regular file (a FIFO,
    // a device, a folder) or larger than `maxBytes`. Never blocks on what is in the file's place.
    static std::optional<std::string> Read(const std::string& path, size_t maxBytes,
                                           std::string* error = nullptr);

    // Deletes the temporaries in `directory` that writers killed mid-write left behind (those of
    // processes that are no longer running). Returns how many were removed.
    static int RemoveStaleTemporaries(const std::string& directory);
};

}  // namespace engine
