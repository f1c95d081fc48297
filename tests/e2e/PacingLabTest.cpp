// End to end: `rickshaw pacing` plays player sessions and reports what they saw of the ads.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/engine/Texture2D.h"
#include "tests/support/GameProcess.h"

namespace fs = std::filesystem;

namespace {

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

using e2e::Outcome;
using e2e::Shell;

Outcome Pacing(const std::string& args, const fs::path& dir) {
    return Shell(std::string(RICKSHAW_BINARY) + " pacing " + args, dir.string());
}

fs::path ShippedConfig() {
    return fs::path(RICKSHAW_SOURCE_DIR) / "config" / "remote-config.json";
}

// The shipped configuration with one value replaced.
fs::path ConfigWith(const fs::path& dir, const std::string& key, const std::string& value) {
    std::string text = ReadFile(ShippedConfig());
    text = std::regex_replace(text, std::regex("\"" + key + "\": \"[^\"]*\""),
                              "\"" + key + "\": \"" + value + "\"");
    fs::path path = dir / (key + ".json");
    std::ofstream(path) << text;
    return path;
}

// The figure of a row in a profile's table of the lab's output (column 0: A, 1: B).
double Figure(const std::string& out, const std::string& profileLabel, const std::string& row,
              int column = 0) {
    size_t at = out.find(profileLabel + " (");
    if (at != std::string::npos) at = out.find(row, at);
    if (at == std::string::npos) {
        ADD_FAILURE() << "no row '" << row << "' for " << profileLabel << " in\n" << out;
        return -1;
    }
    std::istringstream line(out.substr(at + row.size(), out.find('\n', at) - at - row.size()));
    std::vector<std::string> numbers;
    for (std::string word; line >> word;)
        if (word != "s" && word != "%") numbers.push_back(word);
    return column < static_cast<int>(numbers.size()) ? std::stod(numbers[column]) : -1;
}

int CountLines(const std::string& text, const std::regex& pattern) {
    return static_cast<int>(
        std::distance(std::sregex_iterator(text.begin(), text.end(), pattern), std::sregex_iterator()));
}

class PacingLabTest : public ::testing::Test {
protected:
    e2e::TempDir temp{"rickshaw-pacing"};
    const fs::path dir{temp.path()};
};

TEST_F(PacingLabTest, BadConfigurationIsRefusedBeforeAnySession) {
    std::ofstream(dir / "array.json") << "[1, 2, 3]";
    std::ofstream(dir / "broken.json") << "{\"IntAdTimes\": \"10,45\"";
    fs::create_directory(dir / "folder.json");
    const std::string shipped = ShippedConfig().string();
    struct Case {
        std::string args, named;
    };
    for (const Case& c :
         {Case{"--remote-config " + (dir / "missing.json").string(), "missing.json"},
          Case{"--remote-config " + (dir / "array.json").string(), "array.json"},
          Case{"--remote-config " + (dir / "broken.json").string(), "broken.json"},
          Case{"--remote-config " + (dir / "folder.json").string(), "folder.json"},
          Case{"--remote-config " + shipped + " --against " + (dir / "broken.json").string(), "broken.json"},
          Case{"--sessions 3", "--remote-config"}}) {
        Outcome r = Pacing(c.args + " --out " + (dir / "report.html").string(), dir);
        EXPECT_EQ(r.exitCode, 2) << c.args << "\n" << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        EXPECT_NE(r.err.find(c.named), std::string::npos) << r.err;
        EXPECT_FALSE(fs::exists(dir / "report.html.sessions")) << c.args;
        EXPECT_FALSE(fs::exists(dir / "report.html")) << c.args;
    }
}

// One short lab run, read three ways: its tables against the sessions' own transcripts, a second
// run with the same seeds, and the page in a real browser.
TEST_F(PacingLabTest, TablesComeFromTheSessionsAndTheSameSeedsGiveTheSameReport) {
    const std::string args = "--remote-config " + ShippedConfig().string() +
                             " --profiles new,returning --sessions 2 --minutes 2.5 --seed 11 --jobs 4 --out ";
    Outcome first = Pacing(args + (dir / "first.html").string(), dir);
    ASSERT_EQ(first.exitCode, 0) << first.out << first.err;

    const std::regex fullScreen(R"(\] ad shown: (interstitial|rewarded|app-open) )");
    const std::regex rewarded(R"(\] ad shown: rewarded )");
    for (auto [name, label] : {std::pair{"new", "new player"}, std::pair{"returning", "returning player"}}) {
        int shown = 0, rewardedShown = 0;
        for (const auto& session : fs::directory_iterator(dir / "first.html.sessions" / "A" / name)) {
            std::string transcript = ReadFile(session.path() / "transcript.txt");
            EXPECT_NE(transcript.find("end: goal reached - played 150 s"), std::string::npos) << transcript;
            shown += CountLines(transcript, fullScreen);
            rewardedShown += CountLines(transcript, rewarded);
        }
        EXPECT_GT(shown, 0) << name;
        EXPECT_EQ(Figure(first.out, label, "full-screen ads shown"), shown) << name << "\n" << first.out;
        EXPECT_EQ(Figure(first.out, label, "rewarded videos shown"), rewardedShown) << name << "\n"
                                                                                    << first.out;
    }

    Outcome second = Pacing(args + (dir / "second.html").string(), dir);
    ASSERT_EQ(second.exitCode, 0) << second.err;
    auto tables = [](const std::string& out) { return out.substr(0, out.find("report: ")); };
    EXPECT_EQ(tables(first.out), tables(second.out));

    // The page loads nothing from outside, and a real browser draws its timelines.
    std::string html = ReadFile(dir / "first.html");
    EXPECT_NE(html.find("Content-Security-Policy"), std::string::npos);
    EXPECT_FALSE(std::regex_search(html, std::regex(R"((src|href)\s*=|@import|url\()", std::regex::icase)));
    EXPECT_GE(CountLines(html, std::regex("<svg ")), 2);

    Outcome browser = Shell("command -v chromium", dir.string());
    ASSERT_EQ(browser.exitCode, 0) << "chromium is not installed (scripts/setup.sh installs it)";
    std::string chromium = browser.out.substr(0, browser.out.find('\n'));
    std::string flags =
        "--headless --disable-gpu --disable-quic --no-first-run --disable-background-networking "
        "--disable-component-update --disable-sync --hide-scrollbars --window-size=1280,2400";
    if (geteuid() == 0) flags += " --no-sandbox";  // the browser refuses to start as root otherwise
    fs::path shot = dir / "report.png";
    Outcome render = Shell(chromium + " " + flags + " --user-data-dir=" + (dir / "profile").string() +
                               " --screenshot=" + shot.string() + " file://" + (dir / "first.html").string(),
                           dir.string());
    ASSERT_TRUE(fs::exists(shot)) << render.err;
    engine::Texture2D image(1, 1);
    ASSERT_TRUE(image.LoadImage(ReadFile(shot))) << shot;
    std::set<uint32_t> colours;
    int adPixels = 0;
    for (const engine::Color& c : image.GetPixels()) {
        int r = static_cast<int>(std::lround(c.r * 255)), g = static_cast<int>(std::lround(c.g * 255)),
            b = static_cast<int>(std::lround(c.b * 255));
        colours.insert(uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b));
        // The interstitial marks' orange (#d9480f) is drawn only by the timelines.
        if (std::abs(r - 0xd9) < 8 && std::abs(g - 0x48) < 8 && std::abs(b - 0x0f) < 8) ++adPixels;
    }
    EXPECT_GT(colours.size(), 20u);
    EXPECT_GT(adPixels, 50);
}

TEST_F(PacingLabTest, DoublingTheInterstitialSpacingShowsReturningPlayersFewerAds) {
    fs::path doubled = ConfigWith(dir, "IntAdTimes", "20,90");
    Outcome r = Pacing("--remote-config " + ShippedConfig().string() + " --against " + doubled.string() +
                           " --profiles returning --sessions 3 --minutes 8 --seed 3 --jobs 4 --out " +
                           (dir / "report.html").string(),
                       dir);
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    double shipped = Figure(r.out, "returning player", "full-screen ads per 10 minutes", 0);
    double wider = Figure(r.out, "returning player", "full-screen ads per 10 minutes", 1);
    EXPECT_LT(wider, shipped) << r.out;
}

}  // namespace
