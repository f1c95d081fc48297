/*
 * Replaces whole files through a temporary and a rename, reads them back under a size limit, and
 * clears out temporaries whose writer has died. Write puts its process id into the temporary's
 * name, and RemoveStaleTemporaries later parses that id to decide whether the file is abandoned,
 * so the two must agree on the name format. Failures are reported through return values and an
 * optional error text.
 */
#include "platform/engine/AtomicFile.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string_view>

#include "platform/engine/ParseNumber.h"

namespace engine {

namespace {

constexpr std::string_view kMarker = ".tmp-";

// Reads errno, so it must run before another system call can change it; Write builds the text as
// an argument, ahead of the close and unlink inside fail.
std::string Reason(const char* step, const std::string& path) {
    return std::string(step) + " " + path + ": " + std::strerror(errno);
}

// One write may take only part of the data: if 4 of 10 bytes go out, the loop continues with the
// other 6. An interrupted call is simply repeated.
bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

// The pid in "<name>.tmp-<pid>-<n>", or 0 when the name is not one of ours.
pid_t WriterOf(const std::string& name) {
    // Searches from the end, so a target whose own name contains the marker still parses.
    // "save.json.tmp-4711-3" leaves "4711-3" and yields 4711.
    size_t at = name.rfind(kMarker);
    if (at == std::string::npos) return 0;
    std::string_view rest = std::string_view(name).substr(at + kMarker.size());
    size_t dash = rest.find('-');
    if (dash == std::string_view::npos) return 0;
    std::optional<long> pid = ParseNumber<long>(rest.substr(0, dash));
    return pid && *pid > 0 ? static_cast<pid_t>(*pid) : 0;
}

}  // namespace

bool AtomicFile::Write(const std::string& path, std::string_view bytes, std::string* error) {
    // Together with the process id, the counter gives threads writing the same path separate
    // temporaries.
    static std::atomic<uint64_t> serial{0};
    const std::string temporary =
        path + std::string(kMarker) + std::to_string(::getpid()) + "-" + std::to_string(serial.fetch_add(1));
    auto fail = [&](std::string why, int fd) {
        if (fd >= 0) ::close(fd);
        ::unlink(temporary.c_str());
        if (error) *error = std::move(why);
        return false;
    };
    // O_EXCL refuses a name that already exists instead of writing into it.
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return fail(Reason("cannot create", temporary), -1);
    if (!WriteAll(fd, bytes)) return fail(Reason("cannot write", temporary), fd);
    // Flushed before the rename, so that the new name never points at unwritten blocks.
    if (::fsync(fd) != 0) return fail(Reason("cannot flush", temporary), fd);
    // The descriptor counts as released even when close reports an error, so -1 keeps fail from
    // closing a number another thread may have reused.
    if (::close(fd) != 0) return fail(Reason("cannot close", temporary), -1);
    if (::rename(temporary.c_str(), path.c_str()) != 0) return fail(Reason("cannot rename over", path), -1);
    const std::string folder = std::filesystem::path(path).parent_path().string();
    // By now the new content is in place, so failing to open or flush the folder does not turn the
    // result into a failure.
    int dir = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);  // the rename itself survives a power loss
        ::close(dir);
    }
    return true;
}

std::optional<std::string> AtomicFile::Read(const std::string& path, size_t maxBytes, std::string* error) {
    // Non-blocking: a FIFO in the file's place would otherwise hang the open until a writer came.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (error) *error = Reason("cannot open", path);
        return std::nullopt;
    }
    struct stat st {};
    // Checks the open descriptor rather than the path, so the file examined is the one read below.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        if (error) *error = path + " is not a regular file";
        ::close(fd);
        return std::nullopt;
    }
    // Rejects an oversized file before memory is reserved for it.
    if (static_cast<uint64_t>(st.st_size) > maxBytes) {
        if (error) *error = path + " is larger than " + std::to_string(maxBytes) + " bytes";
        ::close(fd);
        return std::nullopt;
    }
    std::string out;
    out.reserve(static_cast<size_t>(st.st_size));
    char buffer[64 * 1024];
    while (true) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            if (error) *error = Reason("cannot read", path);
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        // With a limit of 100 and 90 bytes held, a read of 20 is refused before it is appended.
        if (out.size() + static_cast<size_t>(n) > maxBytes) {  // grew while being read
            if (error) *error = path + " is larger than " + std::to_string(maxBytes) + " bytes";
            ::close(fd);
            return std::nullopt;
        }
        out.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    // An empty file gives an empty string, which callers can tell apart from the nullopt of a
    // failure.
    return out;
}

int AtomicFile::RemoveStaleTemporaries(const std::string& directory) {
    namespace fs = std::filesystem;
    std::error_code ec;
    int removed = 0;
    // A folder that cannot be opened sets ec, so the loop never starts and the count stays 0.
    for (fs::directory_iterator it(directory, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        const pid_t writer = WriterOf(name);
        // This process's own temporaries are left alone, since another thread may be in the middle
        // of a Write.
        if (writer == 0 || writer == ::getpid()) continue;
        // ESRCH: no such process, so nobody will finish or rename this temporary.
        if (::kill(writer, 0) == 0 || errno != ESRCH) continue;
        // Reached only when the writer no longer exists; a process that may not be signalled
        // reports EPERM and is skipped as alive. The separate error code keeps a failed removal
        // from ending the scan.
        std::error_code rm;
        if (fs::remove(it->path(), rm)) ++removed;
    }
    return removed;
}

}  // namespace engine
