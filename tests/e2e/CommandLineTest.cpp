// End to end: what the command line tells and refuses, and the installed game.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/support/GameProcess.h"

namespace {

namespace fs = std::filesystem;
using e2e::Outcome;

// Starts the game through a shell, once per case, and judges it by exit code, stdout and stderr.
// Broken config files and impossible flags must end in exit 2, while the shipped files, --help and
// --version must end in 0. Refusals sit in tables that pair arguments with a piece of the expected
// message, and one loop runs each table. The last test installs the build under a temporary prefix
// and plays that copy. Each test makes its own temporary folders, so they can run in any order.
void Write(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// Counts newline characters, so a last line without one is not counted: "a\nb" gives 1.
int Lines(const std::string& text) {
    int n = 0;
    for (char c : text) n += c == '\n';
    return n;
}

// Each file a maker names is read before the game starts: one line on stderr naming the flag,
// the file and the problem, exit 2, and no frame run.
TEST(CommandLineTest, EveryNamedConfigFileThatIsMissingOrBrokenStopsTheStart) {
    e2e::TempDir dir;
    const std::string data = dir.path() + "/data";
    const std::string missing = dir.path() + "/missing.json";
    const std::string notJson = dir.path() + "/broken.json";
    const std::string wrongField = dir.path() + "/wrong.json";
    // The object stops after the colon, so no parser can accept it. The same file serves three
    // flags, whose messages differ.
    Write(notJson, "{\"units\": ");
    struct Case {
        const char* flag;
        std::string file;
        const char* problem;
    } cases[] = {
        {"--remote-config", missing, "no such file"},
        {"--remote-config", "file://" + notJson, "not a JSON object"},
        {"--remote-config", "gopher://example.com/x", "not an http, https or file address"},
        {"--ads-sandbox", missing, "no such file"},
        {"--ads-sandbox", notJson, "not valid JSON"},
        {"--ads-sandbox", dir.path(), "not a regular file"},
        {"--device-profile", missing, "no such file"},
        {"--device-profile", wrongField, "\"sdkInt\" must be"},
        {"--build-settings", missing, "no such file"},
        {"--build-settings", notJson, "not a JSON object"},
        {"--build-settings", wrongField, "primaryNetwork.displayName is missing or not a text"},
    };
    // One file is wrong for two flags: sdkInt is a text for the device profile, and primaryNetwork
    // lacks its displayName for the build settings. The table above holds only paths, so writing
    // the file here is early enough, but it must come before the loop.
    Write(wrongField, R"({"sdkInt": "fourteen", "primaryNetwork": {}})");
    for (const Case& c : cases) {
        // The frame limit ends the run even if a bad file is accepted, so that shows as a wrong
        // exit code instead of a game that keeps running.
        Outcome r = e2e::Rickshaw(std::string("--headless --fast --frames 5 ") + c.flag + " " + c.file, data);
        const std::string what = std::string(c.flag) + " " + c.file;
        EXPECT_EQ(r.exitCode, 2) << what << "\n" << r.out << r.err;
        EXPECT_EQ(Lines(r.err), 1) << what << "\n" << r.err;
        EXPECT_EQ(r.err.rfind("rickshaw: " + what + ": ", 0), 0u) << r.err;
        EXPECT_NE(r.err.find(c.problem), std::string::npos) << what << "\n" << r.err;
        // A run that gets through prints its frame count on stdout, as the next test checks.
        EXPECT_EQ(r.out, "") << what;
    }
}

// The shipped files, named on the command line, are good ones.
TEST(CommandLineTest, ShippedConfigFilesPassTheirOwnCheck) {
    e2e::TempDir dir;
    const std::string config = std::string(RICKSHAW_SOURCE_DIR) + "/config/";
    Outcome r = e2e::Rickshaw("--headless --fast --frames 5 --remote-config file://" + config +
                                  "remote-config.json --ads-sandbox " + config +
                                  "ads-sandbox.json --device-profile " + config +
                                  "device-profile.json --build-settings " + config + "build-settings.json",
                              dir.path());
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("rickshaw: ran 5 frames"), std::string::npos) << r.out;
}

TEST(CommandLineTest, HelpVersionAndRefusalsSayWhatIsPossible) {
    e2e::TempDir dir;
    Outcome help = e2e::Rickshaw("--help", dir.path());
    EXPECT_EQ(help.exitCode, 0);
    for (const char* part : {"MainMenu", "CarSelection", "\"Rozarov Edazo\"", "render-bench", "--size WxH",
                             "--version", "exit codes:", "130", "143"})
        EXPECT_NE(help.out.find(part), std::string::npos) << part << "\n" << help.out;

    Outcome version = e2e::Rickshaw("--version", dir.path());
    EXPECT_EQ(version.exitCode, 0);
    // The commit differs from build to build, so the comparison ends at the opening bracket.
    EXPECT_EQ(version.out.rfind("rickshaw 1.0.0 (commit ", 0), 0u) << version.out;

    struct Case {
        const char* args;
        const char* message;
    } refusals[] = {
        {"--headless --scene Nowhere", "no scene named 'Nowhere'; the scenes are 'StartUp', 'MainMenu'"},
        {"--headless --uncapped", "--uncapped lifts the window's vsync and frame cap"},
        {"--fast --uncapped", "--uncapped lifts the window's vsync and frame cap"},
        {"--size 1280", "--size needs WIDTHxHEIGHT"},
        {"--size 99999x720", "--size needs WIDTHxHEIGHT"},
    };
    for (const Case& c : refusals) {
        // Unlike the config cases, these look for the message anywhere in stderr and set no limit
        // on its number of lines.
        Outcome r = e2e::Rickshaw(c.args, dir.path());
        EXPECT_EQ(r.exitCode, 2) << c.args;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.args << "\n" << r.err;
    }
}

// --fast with --screenshot draws in a window on the virtual clock: the same command makes the
// same picture every time, whatever the machine's load (a menu with its launch ad timing, the
// promotion tiles and the top banner coming in).
TEST(CommandLineTest, AFastWindowSessionMakesTheSamePictureEachTime) {
    e2e::TempDir dir;
    std::string pictures[2];
    for (int run = 0; run < 2; ++run) {
        const std::string data = dir.path() + "/data" + std::to_string(run);
        const std::string png = dir.path() + "/shot" + std::to_string(run) + ".png";
        Outcome r = e2e::Shell(std::string("RICKSHAW_DATA_DIR='") + data + "' " + RICKSHAW_SOURCE_DIR +
                               "/scripts/with-display " + e2e::GameBinary() +
                               " --fast --seed 5 --frames 420 --screenshot " + png);
        if (r.exitCode == 77) GTEST_SKIP() << "no display";
        ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
        EXPECT_NE(r.out.find("420 frames"), std::string::npos) << r.out;
        std::ifstream in(png, std::ios::binary);
        pictures[run].assign(std::istreambuf_iterator<char>(in), {});
        ASSERT_EQ(pictures[run].substr(1, 3), "PNG");
    }
    EXPECT_TRUE(pictures[0] == pictures[1]) << "two runs of the same command drew different pictures";
}

// Every number the game reads from outside is taken only when it is finite and within what it
// can mean. On the command line (flags, and the files flags name) the start is refused with a
// line naming the option; in remote values and in files found through $RICKSHAW_CONFIG_DIR the
// value falls back to its default with a line that shows without --verbose where the game
// switches its log off.
TEST(CommandLineTest, NumbersFromOutsideAreTakenOnlyWithinTheirRange) {
    e2e::TempDir dir;
    const std::string data = dir.path() + "/data";
    const std::string folder = dir.path() + "/config";
    fs::create_directory(folder);
    struct Case {
        std::string args;
        std::string configFile;  // "name=text": planted in $RICKSHAW_CONFIG_DIR
        int exitCode;
        const char* message;
    };
    const char* seconds = "--seconds needs a number of seconds from 0 to 1000000";
    const char* endless = "endless:SECONDS needs a positive number of seconds, at most 1000000";
    const std::string profile = dir.path() + "/profile-", remote = dir.path() + "/remote-";
    const Case cases[] = {
        {"--seconds nan", "", 2, seconds},
        {"--seconds inf", "", 2, seconds},
        {"--seconds -infinity", "", 2, seconds},
        {"--seconds -1", "", 2, seconds},
        {"--seconds 1e400", "", 2, seconds},
        {"--seconds 2e6", "", 2, seconds},
        {"--frames -3", "", 2, "--frames needs a whole number"},
        {"--autoplay endless:nan", "", 2, endless},
        {"--autoplay endless:inf", "", 2, endless},
        {"--autoplay endless:3e9", "", 2, endless},
        {"--autoplay endless:1e10", "", 2, endless},
        {"--autoplay endless:0", "", 2, endless},
        {"--autoplay player:new:inf", "", 2, "player:PROFILE[:SECONDS] needs"},
        {"--autoplay career:0", "", 2, "career:LEVEL needs a level number from 1"},
        {"--device-profile " + profile + "available.json", "", 2,
         "\"availableMemoryMB\" must be a number of MB from 0 to 16777216"},
        {"--device-profile " + profile + "heap.json", "", 2, "\"heapMaxMB\" must be a number of MB"},
        {"--frames 600 --remote-config " + remote + "infinity.json", "", 0,
         "memAdv threshold criticalHeap (Infinity) is outside 0 to 0.5"},
        {"--frames 600 --remote-config " + remote + "huge.json", "", 0,
         "memAdv threshold criticalHeap (1e300) is outside 0 to 0.5"},
        {"--frames 600 --remote-config " + remote + "ram.json", "", 0,
         "memAdv threshold criticalRamMB (999999) is outside 0 to 4096 MB"},
        {"--frames 5", "device-profile.json={\"heapMaxMB\": 1e300}", 0,
         "device-profile.json (from $RICKSHAW_CONFIG_DIR): \"heapMaxMB\" must be a number of MB"},
        {"--frames 5", "build-settings.json=[", 0,
         "build-settings.json (from $RICKSHAW_CONFIG_DIR): not a JSON object"},
    };
    Write(profile + "available.json", R"({"availableMemoryMB": 8796093022208})");
    Write(profile + "heap.json", R"({"heapMaxMB": 1e300})");
    Write(remote + "infinity.json", R"({"MemAdvisorMB": "Infinity,100,0.12,150"})");
    Write(remote + "huge.json", R"({"MemAdvisorMB": "1e300,100,0.12,150"})");
    Write(remote + "ram.json", R"({"MemAdvisorMB": "0.1,999999,0.12,150"})");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args + " " + c.configFile);
        for (auto& e : fs::directory_iterator(folder)) fs::remove(e.path());
        std::string env;
        if (!c.configFile.empty()) {
            const size_t eq = c.configFile.find('=');
            Write(folder + "/" + c.configFile.substr(0, eq), c.configFile.substr(eq + 1));
            env = "RICKSHAW_CONFIG_DIR='" + folder + "' ";
        }
        // The memory advisor's lines are logged after the game switched its log off: --verbose.
        const std::string verbose = c.exitCode == 0 && c.configFile.empty() ? " --verbose" : "";
        Outcome r = e2e::Shell(env + "RICKSHAW_DATA_DIR='" + data + "' " + RICKSHAW_BINARY +
                               " --headless --fast " + c.args + verbose);
        EXPECT_EQ(r.exitCode, c.exitCode) << r.out << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        // Refused: not a frame ran. Fallen back: the run went on.
        EXPECT_EQ(r.out.find("rickshaw: ran") != std::string::npos, c.exitCode == 0) << r.out;
    }
}

// An output file that is not a regular file is refused at once: a FIFO with no reader would
// otherwise hold the start for good.
TEST(CommandLineTest, AdEventsThatAreNotARegularFileAreRefused) {
    e2e::TempDir dir;
    const std::string fifo = dir.path() + "/events";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    for (const std::string& target : {fifo, dir.path(), std::string("/dev/null")}) {
        SCOPED_TRACE(target);
        Outcome r =
            e2e::Shell("timeout 20 " + std::string(RICKSHAW_BINARY) + " --headless --fast --frames 5 " +
                       "--autoplay tour --ad-events " + target + " --data-dir " + dir.path() + "/data");
        EXPECT_EQ(r.exitCode, 2) << r.out << r.err;
        EXPECT_NE(r.err.find("cannot write the ad event log '" + target + "': "), std::string::npos) << r.err;
    }
    // A regular file is written from the start, over what it held.
    const std::string file = dir.path() + "/events.jsonl";
    Write(file, std::string(100000, 'x'));
    Outcome r = e2e::Shell(std::string(RICKSHAW_BINARY) + " --headless --fast --frames 5 --autoplay tour " +
                           "--ad-events " + file + " --data-dir " + dir.path() + "/data");
    EXPECT_EQ(r.exitCode, 1) << r.out << r.err;  // the tour did not end within 5 frames
    const std::string events = [&] {
        std::ifstream in(file);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }();
    EXPECT_EQ(events.rfind("{", 0), 0u) << events.substr(0, 200);
    EXPECT_EQ(events.find(std::string(64, 'x')), std::string::npos);
}

// `cmake --install` gives a game that runs from its own folder, whatever the current folder.
TEST(CommandLineTest, InstalledGamePlaysFromItsOwnFolder) {
    e2e::TempDir prefix("rickshaw-install");
    e2e::TempDir data;
    // The install's stdout is thrown away, while stderr is kept for the failure message. The
    // checks below need the installed files, hence the ASSERT.
    Outcome install = e2e::Shell(std::string(RICKSHAW_CMAKE) + " --install " + RICKSHAW_BUILD_DIR +
                                 " --prefix " + prefix.path() + " >/dev/null");
    ASSERT_EQ(install.exitCode, 0) << install.err;
    for (const char* file :
         {"bin/rickshaw", "share/rickshaw/config/build-settings.json",
          "share/rickshaw/config/ads-sandbox.json", "share/rickshaw/content/data/GamePlayDecor.json"})
        EXPECT_TRUE(fs::exists(prefix.path() + "/" + file)) << file;
    // Rickshaw() would start the binary of the build folder, so the installed one is started by
    // hand with the same variable. Running from / means that a path relative to the checkout would
    // not be found.
    Outcome r = e2e::Shell("RICKSHAW_DATA_DIR=" + data.path() + " " + prefix.path() +
                               "/bin/rickshaw --headless --fast --autoplay career:1",
                           "/");
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("end: goal reached"), std::string::npos) << r.out;
}

}  // namespace
