#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/engine.h"
#include "tests/support/Harness.h"

extern char** environ;

using namespace engine;
namespace fs = std::filesystem;

namespace {

TEST(SettingsTest, SavedValuesSurviveARestartAndTypesDoNotMix) {
    engine::testing::Harness h;
    Settings::SetInt("Cash", 6500);
    Settings::SetFloat("Music", 0.25f);
    Settings::SetString("SelectedName", "Chhota");
    ASSERT_TRUE(Settings::Save());
    h.Restart();
    EXPECT_EQ(Settings::GetInt("Cash"), 6500);
    EXPECT_FLOAT_EQ(Settings::GetFloat("Music", 1.0f), 0.25f);
    EXPECT_EQ(Settings::GetString("SelectedName"), "Chhota");
    // A key read as another type gives the reader's default.
    EXPECT_EQ(Settings::GetInt("Music", 7), 7);
    EXPECT_EQ(Settings::GetString("Cash", "none"), "none");
    EXPECT_FLOAT_EQ(Settings::GetFloat("Missing", 1.5f), 1.5f);
    Settings::DeleteKey("Cash");
    h.Restart();
    EXPECT_FALSE(Settings::HasKey("Cash"));
}

TEST(SettingsTest, UnsavedWriteIsCommittedWithinOneSecond) {
    engine::testing::Harness h;
    Settings::SetInt("UnlockLevels", 3);
    h.Advance(1.0);
    // Read the file directly, as a new process would, without going through the live store.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(Settings::FilePath().c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* q = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key='UnlockLevels'", -1, &q, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(q), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(q, 0), 3);
    sqlite3_finalize(q);
    sqlite3_close(db);
}

TEST(SettingsTest, CorruptStoreIsMovedAsideAndGameStartsWithDefaults) {
    engine::testing::Harness h;
    std::string file = h.dataDir() + "/settings.sqlite3";
    {
        std::ofstream out(file, std::ios::binary);
        out << "this is not a database, just some damaged bytes........................................";
    }
    EXPECT_EQ(Settings::GetInt("Cash", 42), 42);
    EXPECT_TRUE(h.HasLog("moved aside", LogLevel::Error));
    bool asideFound = false;
    for (auto& e : fs::directory_iterator(h.dataDir())) {
        std::string name = e.path().filename().string();
        if (name.rfind("settings.sqlite3.corrupt-", 0) == 0) {
            asideFound = true;
            std::ifstream in(e.path(), std::ios::binary);
            std::string content((std::istreambuf_iterator<char>(in)), {});
            EXPECT_EQ(content.rfind("this is not a database", 0), 0u);  // the damaged bytes kept as they were
        }
    }
    EXPECT_TRUE(asideFound);
    Settings::SetInt("Cash", 5);
    EXPECT_TRUE(Settings::Save());
    h.Restart();
    EXPECT_EQ(Settings::GetInt("Cash"), 5);
}

// Child side of the kill test: writes generations of 50 keys until killed.
TEST(SettingsChild, WriteGenerationsForever) {
    const char* dir = std::getenv("RICKSHAW_SETTINGS_CHILD_DIR");
    if (!dir) GTEST_SKIP() << "runs only as the child of the kill test";
    World::Install(std::make_unique<World>(std::make_unique<SteadyClock>()));
    Application::SetPersistentDataPath(dir);
    for (int gen = 1;; ++gen) {
        for (int k = 0; k < 50; ++k) Settings::SetInt("k" + std::to_string(k), gen);
        Settings::SetString("blob", std::string(static_cast<size_t>(gen % 4000), 'x'));
        Settings::Save();
    }
}

TEST(SettingsTest, KilledWhileSavingLeavesOldOrNewValuesNeverABrokenStore) {
    engine::testing::Harness h;
    std::string dir = h.dataDir() + "/kill";
    fs::create_directories(dir);
    std::string self = fs::read_symlink("/proc/self/exe").string();
    int lastGen = 0;
    for (int round = 0; round < 8; ++round) {
        std::string env0 = "RICKSHAW_SETTINGS_CHILD_DIR=" + dir;
        std::vector<char*> env;
        env.push_back(env0.data());
        for (char** e = environ; *e; ++e) env.push_back(*e);
        env.push_back(nullptr);
        std::string filter = "--gtest_filter=SettingsChild.WriteGenerationsForever";
        char* argv[] = {self.data(), filter.data(), nullptr};
        pid_t pid;
        ASSERT_EQ(posix_spawn(&pid, self.c_str(), nullptr, nullptr, argv, env.data()), 0);
        usleep(static_cast<useconds_t>(80000 + round * 23000));
        kill(pid, SIGKILL);
        int status;
        waitpid(pid, &status, 0);

        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open_v2((dir + "/settings.sqlite3").c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
        sqlite3_stmt* q = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT MIN(value), MAX(value), COUNT(*) FROM prefs WHERE key LIKE 'k%'", -1,
                                     &q, nullptr),
                  SQLITE_OK);
        ASSERT_EQ(sqlite3_step(q), SQLITE_ROW);
        int lo = sqlite3_column_int(q, 0), hi = sqlite3_column_int(q, 1), count = sqlite3_column_int(q, 2);
        sqlite3_finalize(q);
        sqlite3_close(db);
        if (count == 0) continue;  // killed before the first commit
        EXPECT_EQ(count, 50);
        EXPECT_EQ(lo, hi) << "a half-written generation in round " << round;
        lastGen = hi;
    }
    EXPECT_GT(lastGen, 0);
}

TEST(ApplicationTest, OpenUrlRefusesUnsafeLinksAndNeverUsesAShell) {
    engine::testing::Harness h;
    Application::SetHeadless(false);
    std::string marker = h.dataDir() + "/opened";
    std::string opener = h.dataDir() + "/opener.sh";
    {
        std::ofstream s(opener);
        s << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> '" << marker << "'; done\n";
    }
    fs::permissions(opener, fs::perms::owner_all);
    Application::SetUrlOpener(opener);
    std::string pwned = h.dataDir() + "/pwned";

    struct Case {
        std::string url;
        bool opens;
    };
    std::vector<Case> cases = {
        {"https://example.org/app?id=1&ref=menu", true},
        {"market://details?id=com.tarnwick.rickshaw", true},
        {"https://example.org/$(touch " + pwned + ")", false},  // a space: not a URL
        {"https://example.org/;touch$IFS" + pwned + "&x='a'", true},     // opened as one argument, nothing runs
        {"https://example.org/`touch`", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
    };
    for (auto& c : cases) EXPECT_EQ(Application::OpenURL(c.url), c.opens) << c.url;
    for (int i = 0; i < 100 && !fs::exists(marker); ++i) usleep(10000);
    usleep(100000);
    std::ifstream in(marker);
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    EXPECT_EQ(lines.size(), 3u);
    EXPECT_FALSE(fs::exists(pwned));
    EXPECT_TRUE(h.HasLog("OpenURL refused", LogLevel::Error));
}

}  // namespace
