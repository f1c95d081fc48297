/*
 * Exercises whole-file writes, size-capped reads and the removal of leftover temporaries on a real
 * file system, then the device identifier kept in the data folder. Each test works below the data
 * folder of its own Harness and compares file contents, folder listings and error texts. Failures
 * are provoked with real obstacles, such as a folder in the target's place, a FIFO or the pid of
 * an ended process.
 */
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "platform/engine/AtomicFile.h"
#include "platform/engine/SystemInfo.h"
#include "tests/support/Harness.h"

// POSIX leaves the declaration of this variable to the program; DeadPid passes it on so the child
// gets the same environment.
extern char** environ;

using engine::AtomicFile;
namespace fs = std::filesystem;

namespace {

// Reads through stream buffer iterators, which keep whitespace and line ends as they are. A file
// that cannot be opened gives an empty string.
std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

// Sorted because directory iteration has no defined order. Subfolders are listed by name but not
// entered.
std::vector<std::string> Names(const std::string& dir) {
    std::vector<std::string> out;
    for (auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

// A pid that no process has any more.
pid_t DeadPid() {
    pid_t pid = 0;
    char arg0[] = "true";
    char* argv[] = {arg0, nullptr};
    // Returns 0 when the child cannot be started; the caller asserts a value above 0 before using
    // it.
    if (posix_spawnp(&pid, "true", nullptr, nullptr, argv, environ) != 0) return 0;
    int status = 0;
    // Reaping is what frees the pid: without it the ended child stays as a zombie and its pid
    // still counts as existing.
    waitpid(pid, &status, 0);
    return pid;
}

TEST(AtomicFileTest, WriteReplacesTheWholeFileAndAFailedWriteChangesNothing) {
    engine::testing::Harness h;
    const std::string dir = h.dataDir() + "/atomic";
    fs::create_directories(dir);
    const std::string path = dir + "/file.json";
    ASSERT_TRUE(AtomicFile::Write(path, "first, and longer than the second"));
    ASSERT_TRUE(AtomicFile::Write(path, "second"));
    // The second text is shorter on purpose: writing over the old bytes without truncating would
    // leave the tail of the first one visible.
    EXPECT_EQ(Slurp(path), "second");

    // The target is a folder: the rename fails; neither the target nor a temporary is left over.
    fs::create_directories(dir + "/busy/inside");
    std::string error;
    EXPECT_FALSE(AtomicFile::Write(dir + "/busy", "x", &error));
    EXPECT_NE(error.find("cannot rename"), std::string::npos) << error;
    EXPECT_TRUE(fs::is_directory(dir + "/busy/inside"));
    EXPECT_FALSE(AtomicFile::Write(dir + "/no/such/folder/file", "x", &error));
    EXPECT_NE(error.find("cannot create"), std::string::npos) << error;
    // The exact listing shows that neither failed write left a temporary behind and that the
    // missing folder "no" was not created.
    EXPECT_EQ(Names(dir), (std::vector<std::string>{"busy", "file.json"}));
}

TEST(AtomicFileTest, ReadRefusesMissingOversizedAndNonRegularFiles) {
    engine::testing::Harness h;
    const std::string path = h.dataDir() + "/data.bin";
    ASSERT_TRUE(AtomicFile::Write(path, std::string(100, 'a')));
    // The limit is inclusive: 100 bytes pass a cap of 100, while a cap of 99 refuses the file
    // instead of returning its first 99 bytes.
    EXPECT_EQ(AtomicFile::Read(path, 100), std::string(100, 'a'));
    std::string error;
    EXPECT_FALSE(AtomicFile::Read(path, 99, &error));
    EXPECT_NE(error.find("larger than 99 bytes"), std::string::npos) << error;
    EXPECT_FALSE(AtomicFile::Read(h.dataDir() + "/missing", 100, &error));
    EXPECT_FALSE(AtomicFile::Read(h.dataDir(), 100, &error));
    EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
}

TEST(AtomicFileTest, OnlyTemporariesOfEndedWritersAreRemoved) {
    engine::testing::Harness h;
    const std::string dir = h.dataDir() + "/stale";
    fs::create_directories(dir);
    const pid_t dead = DeadPid();
    ASSERT_GT(dead, 0);
    // Temporaries carry the writer's pid after ".tmp-" and a further number after that. This one
    // names the running test process, so it has to stay.
    const std::string mine = "a.json.tmp-" + std::to_string(getpid()) + "-3";
    const std::string stale = "a.json.tmp-" + std::to_string(dead) + "-0";
    const std::string live = "a.json.tmp-1-0";  // init is running
    // The two literals are wrapped in std::string because a braced list in a range-for needs
    // elements of one type.
    for (const std::string& n : {mine, stale, live, std::string("a.json"), std::string("b.tmp-x")})
        std::ofstream(dir + "/" + n) << "x";
    EXPECT_EQ(AtomicFile::RemoveStaleTemporaries(dir), 1);
    std::vector<std::string> kept{"a.json", mine, live, "b.tmp-x"};
    // Sorted at run time because the place of the test's own temporary among the names depends on
    // the digits of its pid.
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(Names(dir), kept);
}

TEST(SystemInfoTest, DeviceIdentifierIsRandomStableAndKeptInTheDataFolder) {
    engine::testing::Harness h;
    const std::string id = engine::SystemInfo::deviceUniqueIdentifier();
    ASSERT_EQ(id.size(), 32u);
    // Lowercase hex digits only, so an uppercase or dashed form would fail.
    EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos) << id;
    h.Restart();
    EXPECT_EQ(engine::SystemInfo::deviceUniqueIdentifier(), id);
    // A damaged file gets a new identifier; another data folder (a new install) has its own.
    std::ofstream(h.dataDir() + "/" + engine::SystemInfo::kIdentifierFile) << "not an id";
    h.Restart();
    const std::string replaced = engine::SystemInfo::deviceUniqueIdentifier();
    EXPECT_NE(replaced, id);
    EXPECT_EQ(replaced.size(), 32u);
    engine::testing::Harness other;
    EXPECT_NE(engine::SystemInfo::deviceUniqueIdentifier(), replaced);
}

// Whatever sits in a data file's place, the reader answers at once without reading more than
// its cap: a FIFO without a writer (an open that would block forever), a device, a folder, a
// file over the cap.
TEST(AtomicFileTest, ReadRefusesWhatIsNotASmallRegularFileWithoutBlocking) {
    engine::testing::Harness h;
    const std::string fifo = h.dataDir() + "/fifo", dir = h.dataDir() + "/folder", big = h.dataDir() + "/big";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    fs::create_directory(dir);
    { std::ofstream create(big); }
    // The stream that created the file is closed by its own scope before the resize. 300 << 20 is
    // 314572800 bytes, far over the cap of 1 << 20, or 1048576.
    fs::resize_file(big, 300u << 20);  // sparse: costs no disk
    // Pairs a path with the part of the error text that its refusal must contain.
    struct Case {
        std::string path;
        const char* error;
    };
    // /dev/zero shows why the file type matters besides the size: a device reports no useful
    // length, yet reading it never ends.
    for (const Case& c : {Case{fifo, "is not a regular file"}, Case{"/dev/zero", "is not a regular file"},
                          Case{dir, "is not a regular file"}, Case{big, "is larger than 1048576 bytes"}}) {
        std::string error;
        EXPECT_FALSE(AtomicFile::Read(c.path, 1u << 20, &error).has_value()) << c.path;
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

}  // namespace
