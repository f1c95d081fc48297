/*
 * Checks that saved settings survive a restart with their types kept apart, and that opening a URL
 * accepts only some links and hands each to the opener program as plain text. The second test puts
 * a small shell script in place of the opener and reads back what the script was given. The
 * script, its output and the file that would betray a command being run all lie in the harness's
 * data directory.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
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
    // Without the restart the reads below could be answered from memory and would prove nothing
    // about the file.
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

TEST(ApplicationTest, OpenUrlRefusesUnsafeLinksAndNeverUsesAShell) {
    engine::testing::Harness h;
    Application::SetHeadless(false);
    std::string marker = h.dataDir() + "/opened";
    std::string opener = h.dataDir() + "/opener.sh";
    {
        std::ofstream s(opener);
        // The script writes one line per argument, so a link split into several would show up as
        // extra lines; the three accepted links must give exactly three.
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
        {"https://example.org/$(touch " + pwned + ")", false},        // a space: not a URL
        {"https://example.org/;touch$IFS" + pwned + "&x='a'", true},  // opened as one argument, nothing runs
        {"https://example.org/`touch`", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
    };
    for (auto& c : cases) EXPECT_EQ(Application::OpenURL(c.url), c.opens) << c.url;
    // The opener runs as a separate process: allow up to 100 × 10 ms for its first output, then a
    // little longer for the remaining links.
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
