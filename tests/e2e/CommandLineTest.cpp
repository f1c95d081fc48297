// End to end: what the command line tells and refuses, and the installed game.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/e2e/GameProcess.h"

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
