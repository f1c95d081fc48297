// Black box: the binary on a data folder holding one kind of damage at a time, with the shipped
// configuration. The run ends normally (exit 0), damage is moved aside byte for byte, the
// player is told on stderr (the game switches its log off), and a healthy store keeps its values.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>

#include "tests/support/GameProcess.h"
#include "tests/support/RunningGame.h"
#include "tests/support/StoreFiles.h"
#include "tests/support/StoredSetting.h"

namespace fs = std::filesystem;

namespace {

using rickshaw_test::FileBytes;
using rickshaw_test::MakeDatabase;
using rickshaw_test::MovedAside;

// Runs the real game binary against data folders prepared in a bad state, then inspects its exit
// code, its output and the files it leaves. Each row of a table pairs a function that prepares a
// folder with the expected outcome: store moved aside, or store kept with its values. One loop
// plays every row in a folder of its own. A second test holds a database lock from this process
// while the game runs, so it needs its own order of open, lock, run, unlock and compare.
constexpr const char* kStore = "settings.sqlite3";

// The store a player has after some play: cash, a bought vehicle.
void HealthyStore(const std::string& file) {
    // The journal mode is stored in the database file, so the game finds the store in WAL mode
    // too. The values 700 and 1 are the ones the checks after a run compare against.
    MakeDatabase(
        file,
        "PRAGMA journal_mode=WAL; CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, "
        "value);"
        "INSERT INTO prefs VALUES('Cash', 0, 700), ('G1', 0, 1);");
}

// The last two fields default to no change of the run, so most rows leave them out. A null
// stderrLine means that no particular message is looked for.
struct Damage {
    const char* name;
    std::function<void(const std::string& dir)> make;
    const char* stderrLine;  // what the player is told
    bool movedAside;         // the store is moved aside (else a healthy store keeps its values)
    bool asOtherUser = false;
    long maxFileBytes = 0;
};

class DamagedDataTest : public ::testing::Test {
protected:
    // Must stay declared before dir, which is initialised from its path.
    e2e::TempDir temp{"rickshaw-e2e-damage"};
    const std::string dir = temp.path();
};

TEST_F(DamagedDataTest, EveryKindOfDamageEndsTheRunNormallyAndKeepsWhatIsHealthy) {
    const std::vector<Damage> damages = {
        {"garbage bytes",
         [](const std::string& d) { std::ofstream(d + "/" + kStore) << std::string(5000, 'G'); },
         "is damaged (not a SQLite database)", true},
        {"a NULL key",
         [](const std::string& d) {
             // SQLite accepts NULL in a TEXT primary key unless the column says NOT NULL, so this
             // table leaves that out. The row for 'Cash' is sound, yet the whole store is expected
             // to move aside.
             MakeDatabase(d + "/" + kStore,
                          "CREATE TABLE prefs(key TEXT PRIMARY KEY, kind INTEGER, value);"
                          "INSERT INTO prefs VALUES(NULL, 0, 1), ('Cash', 0, 5);");
         },
         "key is NULL", true},
        {"another program's database",
         [](const std::string& d) {
             MakeDatabase(d + "/" + kStore, "CREATE TABLE notes(body TEXT); INSERT INTO notes VALUES('x');");
         },
         "unexpected table 'notes'", true},
        {"a FIFO in the store's place",
         [](const std::string& d) { mkfifo((d + "/" + kStore).c_str(), 0644); }, "not a regular file", true},
        {"a read-only folder",
         [](const std::string& d) {
             HealthyStore(d + "/" + kStore);
             // The file itself stays writable for everybody. Only the folder refuses other users,
             // and SQLite in WAL mode has to create its side files there. The owner keeps full
             // rights on the folder.
             fs::permissions(d + "/" + kStore, fs::perms::all);
             fs::permissions(d, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                    fs::perms::others_read | fs::perms::others_exec);
         },
         "cannot be saved", false, true},
        {"a read-only store",
         [](const std::string& d) {
             HealthyStore(d + "/" + kStore);
             // The reverse of the row above: new files may be created in the folder, but the
             // store's own bytes may not be written.
             fs::permissions(d, fs::perms::all);
             fs::permissions(d + "/" + kStore,
                             fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
         },
         "cannot be saved", false, true},
        {"a full disk", [](const std::string& d) { HealthyStore(d + "/" + kStore); }, "cannot be saved",
         false, false, 4096},
        {"FIFOs in place of the promotion cache and the consent record",
         [](const std::string& d) {
             HealthyStore(d + "/" + kStore);
             // Opening a FIFO for reading normally blocks until a writer appears, and no writer
             // ever comes here. A game that simply opened these files would hang until the wait
             // below runs out.
             mkfifo((d + "/Pellmar_SelfCrossPromo.json").c_str(), 0644);
             mkfifo((d + "/primary_ads_consent.json").c_str(), 0644);
         },
         nullptr, false},
        {"a 300 MB consent record",
         [](const std::string& d) {
             HealthyStore(d + "/" + kStore);
             { std::ofstream create(d + "/primary_ads_consent.json"); }
             // Resizing needs an existing file, hence the empty one created first. 300u << 20 is
             // 314,572,800 bytes, reached without writing them from here.
             fs::resize_file(d + "/primary_ads_consent.json", 300u << 20);
         },
         nullptr, false},
    };
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.name);
        e2e::TempDir fresh{"rickshaw-e2e-damage"};  // a data folder of its own for each kind
        const std::string& dir = fresh.path();
        damage.make(dir);
        const std::string store = dir + "/" + kStore;
        // Taken before the game starts, as the bytes to compare with later. A FIFO is not a
        // regular file, so it is never opened here and leaves the string empty, which skips the
        // byte comparison below.
        const std::string before = fs::is_regular_file(store) ? FileBytes(store) : "";

        e2e::RunningGame game({.args = {"--headless", "--fast", "--autoplay", "endless:8", "--data-dir", dir},
                               .asOtherUser = damage.asOtherUser,
                               .maxFileBytes = damage.maxFileBytes});
        EXPECT_EQ(game.Wait(std::chrono::seconds(180)), 0) << game.out() << game.err();
        EXPECT_NE(game.out().find("end: goal reached"), std::string::npos) << game.out();
        if (damage.stderrLine) {
            EXPECT_NE(game.err().find(damage.stderrLine), std::string::npos) << game.err();
        }
        if (damage.movedAside) {
            auto aside = MovedAside(dir);
            ASSERT_EQ(aside.size(), 1u);
            if (!before.empty()) {
                EXPECT_EQ(FileBytes(aside[0]), before);
            }
            // rfind with position 0 can only match at the very start, so this is a prefix test on
            // the file header.
            EXPECT_EQ(FileBytes(store).rfind("SQLite format 3", 0), 0u);  // a fresh store in its place
        } else {
            EXPECT_TRUE(MovedAside(dir).empty());
            EXPECT_EQ(e2e::StoredSetting(store, "G1"), 1);
            // Autoplay may earn cash, so a store that can be written may end above 700. A missing
            // key counts as 0 and fails.
            EXPECT_GE(e2e::StoredSetting(store, "Cash").value_or(0), 700);
            if (damage.stderrLine) {
                EXPECT_EQ(e2e::StoredSetting(store, "Cash"), 700);  // nothing could be written
                // The inner search finds the first report and the outer one starts a character
                // later, so any hit is a second report. With no report at all, npos + 1 wraps to 0
                // and nothing is found, which the earlier stderr check catches.
                EXPECT_EQ(game.err().find("cannot be saved", game.err().find("cannot be saved") + 1),
                          std::string::npos)
                    << "reported more than once:\n"
                    << game.err();
            }
        }
    }
}

// Another process holds the store's write lock for the whole run.
TEST_F(DamagedDataTest, ALockedStoreIsReportedOnceAndKeepsItsValues) {
    const std::string store = dir + "/" + kStore;
    HealthyStore(store);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(store.c_str(), &other), SQLITE_OK);
    // In WAL mode an exclusive transaction keeps out other writers but not readers, so the game
    // can still load 700 and 1 while each save fails.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    e2e::RunningGame game({.args = {"--headless", "--fast", "--autoplay", "endless:8", "--data-dir", dir}});
    EXPECT_EQ(game.Wait(std::chrono::seconds(180)), 0) << game.out() << game.err();
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    const std::string err = game.err();
    const size_t first = err.find("cannot be saved");
    EXPECT_NE(first, std::string::npos) << err;
    EXPECT_EQ(err.find("cannot be saved", first + 1), std::string::npos) << err;
    EXPECT_EQ(e2e::StoredSetting(store, "Cash"), 700);
    EXPECT_EQ(e2e::StoredSetting(store, "G1"), 1);
}

}  // namespace
