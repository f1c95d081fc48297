// The settings store under damage, locks and SIGKILL.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <random>
#include <sstream>

#include "platform/engine.h"
#include "platform/engine/World.h"
#include "platform/engine/WorldScope.h"
#include "tests/support/Harness.h"
#include "tests/support/StoreFiles.h"

extern char** environ;

using namespace engine;
namespace fs = std::filesystem;

namespace {

using rickshaw_test::FileBytes;
using rickshaw_test::MakeDatabase;
using rickshaw_test::MovedAside;

// Reads one row straight from the file, as another process would, without the live store.
std::optional<int> StoredInt(const std::string& file, const std::string& key) {
    sqlite3* db = nullptr;
    std::optional<int> out;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* q = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key=?1", -1, &q, nullptr) == SQLITE_OK) {
            sqlite3_bind_text(q, 1, key.c_str(), -1, SQLITE_TRANSIENT);
            if (sqlite3_step(q) == SQLITE_ROW) out = sqlite3_column_int(q, 0);
        }
        sqlite3_finalize(q);
    }
    sqlite3_close(db);
    return out;
}

constexpr const char* kPrefs =
    "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value);";

TEST(SettingsStoreTest, AValueSetIsHandedToTheWriterAtTheEndOfItsFrame) {
    engine::testing::Harness h;
    Settings::SetInt("UnlockLevels", 3);
    Settings::SetFloat("NotANumber", std::nanf(""));
    h.Frame();
    // The writer commits as soon as it has the batch; this waits far longer than it needs.
    for (int i = 0; i < 400 && StoredInt(Settings::FilePath(), "UnlockLevels") != 3; ++i) usleep(5000);
    EXPECT_EQ(StoredInt(Settings::FilePath(), "UnlockLevels"), 3);
    // The commit is then synced and copied from the log into the database file itself: a copy
    // of that file alone holds the value.
    const std::string alone = h.dataDir() + "/without-its-log.sqlite3";
    auto inFileAlone = [&] {
        fs::copy_file(Settings::FilePath(), alone, fs::copy_options::overwrite_existing);
        return StoredInt(alone, "UnlockLevels") == 3;
    };
    for (int i = 0; i < 400 && !inFileAlone(); ++i) usleep(5000);
    EXPECT_TRUE(inFileAlone());
    h.Restart();
    EXPECT_EQ(Settings::GetInt("UnlockLevels"), 3);
    EXPECT_TRUE(std::isnan(Settings::GetFloat("NotANumber")));  // stored as NULL, read back as NaN
    EXPECT_FALSE(h.HasLog("damaged"));
}

// Every kind of content that is not this store's: moved aside byte for byte, defaults, and a
// line on stderr even with the log switched off; the next save makes a fresh store.
TEST(SettingsStoreTest, DamagedContentIsMovedAsideUnchangedAndTheGameStartsWithDefaults) {
    const std::string prefs = kPrefs;
    struct Case {
        const char* name;
        std::function<void(const std::string& file)> make;
        const char* logged;
    };
    std::vector<Case> cases = {
        {"garbage bytes",
         [](const std::string& f) { std::ofstream(f, std::ios::binary) << std::string(3000, '\x5a'); },
         "not a SQLite database"},
        {"another program's database",
         [](const std::string& f) {
             MakeDatabase(f, "CREATE TABLE users(id INTEGER, name TEXT); INSERT INTO users VALUES(1,'a');");
         },
         "unexpected table 'users'"},
        {"an extra table", [&](const std::string& f) { MakeDatabase(f, prefs + "CREATE TABLE extra(x);"); },
         "unexpected table 'extra'"},
        {"a trigger",
         [&](const std::string& f) {
             MakeDatabase(f, prefs + "CREATE TRIGGER t AFTER INSERT ON prefs BEGIN DELETE FROM prefs; END;");
         },
         "unexpected trigger 't'"},
        {"other columns",
         [](const std::string& f) { MakeDatabase(f, "CREATE TABLE prefs(name TEXT, value);"); },
         "table prefs has columns (name, value)"},
        {"a directory", [](const std::string& f) { fs::create_directory(f); }, "not a regular file"},
        {"a FIFO", [](const std::string& f) { ASSERT_EQ(mkfifo(f.c_str(), 0644), 0); }, "not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::testing::Harness h;
        Log::SetEnabled(false);  // as the ads controller does
        const std::string file = h.dataDir() + "/settings.sqlite3";
        c.make(file);
        const bool regular = fs::is_regular_file(file);
        const std::string before = regular ? FileBytes(file) : "";

        EXPECT_EQ(Settings::GetInt("Cash", 42), 42);
        auto logs = h.Logs();
        auto alert = std::find_if(logs.begin(), logs.end(), [&](const LogLine& l) {
            return l.level == LogLevel::Error && l.shown && l.text.find("moved aside") != std::string::npos;
        });
        ASSERT_NE(alert, logs.end());
        EXPECT_NE(alert->text.find(c.logged), std::string::npos) << alert->text;
        auto aside = MovedAside(h.dataDir());
        ASSERT_EQ(aside.size(), 1u);
        if (regular) {
            EXPECT_EQ(FileBytes(aside[0]), before);  // not a byte changed
        }
        if (regular) {
            EXPECT_NE(FileBytes(file), before);  // nothing of it left in its place (a fresh store may be)
        }

        Settings::SetInt("Cash", 5);
        EXPECT_TRUE(Settings::Flush(5));
        h.Restart();
        EXPECT_EQ(Settings::GetInt("Cash"), 5);
        Log::SetEnabled(true);
    }
}

// A row that does not read as its kind costs only itself: the file as found is copied aside
// byte for byte, the line names the row, the other values are read, and the store written
// back holds them without the bad row.
TEST(SettingsStoreTest, ARowThatDoesNotReadAsItsKindIsDroppedAndTheOthersKept) {
    struct Case {
        const char* name;
        const char* row;
        const char* logged;
    };
    const Case cases[] = {
        {"a text where an integer belongs", "('Sound', 0, 'loud')", "value of 'Sound' (kind 0) is a text"},
        {"an unknown kind", "('Sound', 7, 1)", "value of 'Sound' (kind 7) is an integer"},
        {"an integer out of range", "('Sound', 0, 99999999999)", "integer 'Sound' is out of range"},
        {"a NULL key", "(NULL, 0, 5)", "key is NULL"},
        {"a text kind", "('Sound', 'int', 1)", "kind of 'Sound' is a text"},
        {"a blob where a text belongs", "('Sound', 2, x'00ff')", "value of 'Sound' (kind 2) is a blob"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::testing::Harness h;
        const std::string file = h.dataDir() + "/settings.sqlite3";
        MakeDatabase(file, std::string("CREATE TABLE prefs(key TEXT PRIMARY KEY, kind INTEGER, value);") +
                               "INSERT INTO prefs VALUES('Cash', 0, 4321), " + c.row +
                               ", ('UnlockLevels', 0, 7);");
        const std::string before = FileBytes(file);

        EXPECT_EQ(Settings::GetInt("Cash"), 4321);
        EXPECT_EQ(Settings::GetInt("UnlockLevels"), 7);
        EXPECT_FALSE(Settings::HasKey("Sound"));
        EXPECT_TRUE(h.HasLog(std::string("dropped 1 row that cannot be read (row 2 of prefs: ") + c.logged,
                             LogLevel::Error));
        EXPECT_TRUE(h.HasLog("starting with the other 2 values"));
        auto aside = MovedAside(h.dataDir());
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(FileBytes(aside[0]), before);

        ASSERT_TRUE(Settings::Flush(5));
        EXPECT_EQ(StoredInt(file, "Cash"), 4321);
        h.Restart();
        EXPECT_EQ(Settings::GetInt("Cash"), 4321);
        EXPECT_EQ(Settings::GetInt("UnlockLevels"), 7);
        EXPECT_FALSE(h.HasLog("cannot be read"));
        EXPECT_EQ(MovedAside(h.dataDir()).size(), 1u);
    }
}

// Changes the writer could not commit before quitting (another process held the lock) wait
// beside the store and are in place at the next start, before the first read.
TEST(SettingsStoreTest, ChangesUnsavedAtQuitAreKeptBesideTheStoreAndAppliedAtTheNextStart) {
    engine::testing::Harness h;
    const std::string file = h.dataDir() + "/settings.sqlite3";
    const std::string sidecar = file + ".unsaved";
    MakeDatabase(file, std::string("PRAGMA journal_mode=WAL;") + kPrefs +
                           "INSERT INTO prefs VALUES('Cash', 0, 700), ('Old', 2, 'gone');");
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);

    EXPECT_EQ(Settings::GetInt("Cash"), 700);
    Settings::SetInt("Cash", 800);
    Settings::SetFloat("Volume", std::nanf(""));
    Settings::SetString("Name", "two words\n%20");
    Settings::DeleteKey("Old");
    h.Frame();
    h.Restart();  // quits while the lock is held
    EXPECT_TRUE(fs::exists(sidecar));
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_EQ(StoredInt(file, "Cash"), 700);

    h.Restart();
    EXPECT_EQ(Settings::GetInt("Cash"), 800);
    EXPECT_TRUE(std::isnan(Settings::GetFloat("Volume", 1)));
    EXPECT_EQ(Settings::GetString("Name"), "two words\n%20");
    EXPECT_FALSE(Settings::HasKey("Old"));
    EXPECT_TRUE(h.HasLog("applied 4 changes the last run could not save"));
    ASSERT_TRUE(Settings::Flush(5));
    EXPECT_EQ(StoredInt(file, "Cash"), 800);
    for (int i = 0; i < 200 && fs::exists(sidecar); ++i) usleep(5000);
    EXPECT_FALSE(fs::exists(sidecar));  // its changes are in the store now
    h.Restart();
    EXPECT_EQ(Settings::GetInt("Cash"), 800);
    EXPECT_FALSE(h.HasLog("applied"));
}

// A sidecar that does not read is reported and left out; the store is read as it is.
TEST(SettingsStoreTest, AnUnreadableSidecarIsReportedAndLeftOut) {
    const char* bodies[] = {"", "rickshaw settings changes 1\nint Cash lots\n", "something else\n",
                            "rickshaw settings changes 1\nint Cash 5"};
    for (const char* body : bodies) {
        SCOPED_TRACE(body);
        engine::testing::Harness h;
        const std::string file = h.dataDir() + "/settings.sqlite3";
        MakeDatabase(file, std::string(kPrefs) + "INSERT INTO prefs VALUES('Cash', 0, 700);");
        std::ofstream(file + ".unsaved") << body;
        EXPECT_EQ(Settings::GetInt("Cash"), 700);
        EXPECT_TRUE(h.HasLog(".unsaved cannot be read", LogLevel::Error));
        EXPECT_FALSE(fs::exists(file + ".unsaved"));
    }
}

TEST(SettingsStoreTest, QuickCheckDamageIsLoggedWithWhatItFound) {
    engine::testing::Harness h;
    const std::string file = h.dataDir() + "/settings.sqlite3";
    std::string sql = std::string("PRAGMA page_size=1024; BEGIN;") + kPrefs;
    for (int i = 0; i < 200; ++i)
        sql +=
            "INSERT INTO prefs VALUES('key" + std::to_string(i) + "', 2, '" + std::string(100, 'v') + "');";
    MakeDatabase(file, sql + "COMMIT;");
    {
        // Breaks the free-block pointer of one of the table's pages; the rest reads fine.
        std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(3 * 1024 + 1);
        f << "\xff\xff";
    }
    const std::string before = FileBytes(file);
    EXPECT_EQ(Settings::GetString("key1", "default"), "default");
    auto aside = MovedAside(h.dataDir());
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(FileBytes(aside[0]), before);
    EXPECT_TRUE(h.HasLog("quick_check found: *** in database main *** Page 4: free space corruption",
                         LogLevel::Error));
    EXPECT_FALSE(h.HasLog("not an error"));
}

// Another process holds the write lock: the game reads its values, plays on, reports the
// failed save once however many frames pass, and saves once the lock is gone.
TEST(SettingsStoreTest, ALockedStoreIsReportedOnceAndSavedWhenTheLockGoes) {
    engine::testing::Harness h;
    const std::string file = h.dataDir() + "/settings.sqlite3";
    MakeDatabase(
        file, std::string("PRAGMA journal_mode=WAL;") + kPrefs + "INSERT INTO prefs VALUES('Cash', 0, 700);");
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);

    EXPECT_EQ(Settings::GetInt("Cash"), 700);
    Settings::SetInt("Cash", 800);
    for (int i = 0; i < 40; ++i) {
        Settings::SetInt("Frame", i);
        h.Frame();
        usleep(100000);
    }
    EXPECT_EQ(Settings::GetInt("Cash"), 800);
    EXPECT_EQ(h.CountLogs("cannot be saved"), 1);
    EXPECT_FALSE(Settings::Save());

    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    for (int i = 0; i < 200 && !h.HasLog("saves again"); ++i) {
        h.Frame();
        usleep(50000);
    }
    EXPECT_TRUE(h.HasLog("saves again"));
    EXPECT_EQ(StoredInt(file, "Cash"), 800);
    EXPECT_EQ(StoredInt(file, "Frame"), 39);
}

// Child side of the kill test: a generation of 50 keys every couple of milliseconds, set during
// a frame as the game sets them; each is reported on fd 3 with the steady-clock moment it was
// set (a clock all processes share), until killed.
TEST(SettingsChild, WriteGenerationsForever) {
    const char* dir = std::getenv("RICKSHAW_SETTINGS_CHILD_DIR");
    if (!dir) GTEST_SKIP() << "runs only as the child of the kill test";
    WorldScope scope(std::make_unique<SteadyClock>());
    Application::SetPersistentDataPath(dir);
    for (int gen = 1;; ++gen) {
        for (int k = 0; k < 50; ++k) Settings::SetInt("k" + std::to_string(k), gen);
        Settings::SetString("blob", std::string(static_cast<size_t>(gen % 4000), 'x'));
        const auto setAt = std::chrono::steady_clock::now().time_since_epoch();
        World::Get().Frame(0.002);  // its end hands the frame's changes to the writer
        const std::string line =
            std::to_string(gen) + " " +
            std::to_string(std::chrono::duration_cast<std::chrono::nanoseconds>(setAt).count()) + "\n";
        if (write(3, line.data(), line.size()) < 0) return;
        usleep(2000);
    }
}

// SIGKILL at random moments: the store always holds one whole generation, never a torn one,
// and every generation set more than 100 ms before the kill is on disk.
TEST(SettingsStoreTest, KilledWhileSavingKeepsWholeGenerationsAndLosesAtMost100Ms) {
    constexpr auto kLossWindow = std::chrono::milliseconds(100);
    engine::testing::Harness h;
    using Clock = std::chrono::steady_clock;
    std::string dir = h.dataDir() + "/kill";
    fs::create_directories(dir);
    std::string self = fs::read_symlink("/proc/self/exe").string();
    std::mt19937 random(7);
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        std::string env0 = "RICKSHAW_SETTINGS_CHILD_DIR=" + dir;
        std::vector<char*> env{env0.data()};
        for (char** e = environ; *e; ++e) env.push_back(*e);
        env.push_back(nullptr);
        std::string filter = "--gtest_filter=SettingsChild.WriteGenerationsForever";
        char* argv[] = {self.data(), filter.data(), nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addclose(&actions, fds[0]);  // it may be fd 3 itself
        posix_spawn_file_actions_adddup2(&actions, fds[1], 3);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        pid_t pid;
        ASSERT_EQ(posix_spawn(&pid, self.c_str(), &actions, nullptr, argv, env.data()), 0);
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);

        // Generations as they are reported, with the moment each was set.
        std::vector<std::pair<int, Clock::time_point>> reported;
        std::string partial;
        auto readFor = [&](std::chrono::milliseconds span) {
            const auto until = Clock::now() + span;
            while (Clock::now() < until) {
                pollfd p{fds[0], POLLIN, 0};
                if (poll(&p, 1, 5) <= 0) continue;
                char buf[4096];
                ssize_t n = read(fds[0], buf, sizeof buf);
                if (n <= 0) return;
                partial.append(buf, static_cast<size_t>(n));
                for (size_t nl; (nl = partial.find('\n')) != std::string::npos; partial.erase(0, nl + 1)) {
                    std::istringstream line(partial.substr(0, nl));
                    int gen = 0;
                    int64_t ns = 0;
                    line >> gen >> ns;
                    reported.emplace_back(gen, Clock::time_point(std::chrono::nanoseconds(ns)));
                }
            }
        };
        // Waits for the child's first commit (slow under sanitizers), then for a random moment.
        const std::string file = dir + "/settings.sqlite3";
        for (int i = 0; i < 600 && !StoredInt(file, "k0"); ++i) readFor(std::chrono::milliseconds(50));
        ASSERT_TRUE(StoredInt(file, "k0").has_value()) << "the child never committed a generation";
        readFor(std::chrono::milliseconds(120 + random() % 200));
        const auto killedAt = Clock::now();
        kill(pid, SIGKILL);
        int status;
        waitpid(pid, &status, 0);
        readFor(std::chrono::seconds(5));  // the reports still in the pipe, up to its end
        close(fds[0]);

        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open_v2((dir + "/settings.sqlite3").c_str(), &db, SQLITE_OPEN_READWRITE, nullptr),
                  SQLITE_OK);
        sqlite3_stmt* q = nullptr;
        ASSERT_EQ(
            sqlite3_prepare_v2(db, "SELECT MIN(value), MAX(value), COUNT(*) FROM prefs WHERE key LIKE 'k%'",
                               -1, &q, nullptr),
            SQLITE_OK);
        ASSERT_EQ(sqlite3_step(q), SQLITE_ROW);
        int lo = sqlite3_column_int(q, 0), hi = sqlite3_column_int(q, 1), count = sqlite3_column_int(q, 2);
        sqlite3_finalize(q);
        sqlite3_close(db);
        EXPECT_EQ(count, 50);
        EXPECT_EQ(lo, hi) << "a half-written generation";
        // The first generation missing from the store was set `lost` before the kill.
        auto missing = std::find_if(reported.begin(), reported.end(), [&](auto& r) { return r.first > hi; });
        if (missing != reported.end()) {
            const auto lost = killedAt - missing->second;
            EXPECT_LE(lost, kLossWindow) << "generation " << missing->first << " was set "
                                         << std::chrono::duration<double, std::milli>(lost).count()
                                         << " ms before the kill and is not on disk";
        }
        // Each child starts from nothing, so its generations count from 1 again.
        for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(dir + "/settings.sqlite3" + suffix);
    }
}

}  // namespace
