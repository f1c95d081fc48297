// End to end: `rickshaw pacing` plays player sessions and reports what they saw of the ads.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/Texture2D.h"
#include "tests/support/GameProcess.h"

// Plays short advertising studies with the `rickshaw pacing` command and checks the printed
// tables, the HTML report and the files of each session against one another. Most tests run a
// study to its end through the shell, then read figures out of its text by regular expression.
// Where possible the expected number is counted afresh from transcripts or event logs under
// "<report>.sessions/<run>/<profile>/<session>". The last test starts a study in the background
// instead, so that it can be disturbed and interrupted while it plays; it is that start which
// needs the environment declared here.
extern char** environ;

namespace fs = std::filesystem;

namespace {

// A file that cannot be opened gives an empty string rather than an error. ProcessesUnder relies
// on this for entries of /proc that are no process or have just vanished.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

using e2e::Outcome;
using e2e::Shell;

// The arguments reach a shell as they stand, so a caller must quote whatever the shell would
// interpret, as the sweep test does for its semicolon.
Outcome Pacing(const std::string& args, const fs::path& dir) {
    return Shell(std::string(RICKSHAW_BINARY) + " pacing " + args, dir.string());
}

fs::path ShippedConfig() {
    return fs::path(RICKSHAW_SOURCE_DIR) / "config" / "remote-config.json";
}

// The shipped configuration with one value replaced.
fs::path ConfigWith(const fs::path& dir, const std::string& key, const std::string& value) {
    std::string text = ReadFile(ShippedConfig());
    // Matches only a string value written with one space after the colon. A key that is not found
    // leaves the text unchanged, and the copy then equals the shipped configuration.
    text = std::regex_replace(text, std::regex("\"" + key + "\": \"[^\"]*\""),
                              "\"" + key + "\": \"" + value + "\"");
    // The file is named after the key, so a second call for the same key in one folder overwrites
    // the first.
    fs::path path = dir / (key + ".json");
    std::ofstream(path) << text;
    return path;
}

// The figure of a row in a profile's table of the lab's output (column 0: A, 1: B).
double Figure(const std::string& out, const std::string& profileLabel, const std::string& row,
              int column = 0) {
    // The " (" after the label picks the heading of the profile's table, and the row is searched
    // from there on. The result is -1 when the row or column is absent, but only an absent row is
    // also recorded as a failure.
    size_t at = out.find(profileLabel + " (");
    if (at != std::string::npos) at = out.find(row, at);
    if (at == std::string::npos) {
        ADD_FAILURE() << "no row '" << row << "' for " << profileLabel << " in\n" << out;
        return -1;
    }
    std::istringstream line(out.substr(at + row.size(), out.find('\n', at) - at - row.size()));
    std::vector<std::string> numbers;
    // Units stand as words of their own and would shift the columns. From "3.1 % 2.0 %" only 3.1
    // and 2.0 remain, so column 1 is 2.0.
    for (std::string word; line >> word;)
        if (word != "s" && word != "%") numbers.push_back(word);
    return column < static_cast<int>(numbers.size()) ? std::stod(numbers[column]) : -1;
}

// Counts matches of the pattern, so two on one line count twice. The callers' patterns fit an ad
// at most once per log entry or look for single tags.
int CountLines(const std::string& text, const std::regex& pattern) {
    return static_cast<int>(
        std::distance(std::sregex_iterator(text.begin(), text.end(), pattern), std::sregex_iterator()));
}

class PacingLabTest : public ::testing::Test {
protected:
    // Declared before dir, which takes its path during construction.
    e2e::TempDir temp{"rickshaw-pacing"};
    const fs::path dir{temp.path()};
};

TEST_F(PacingLabTest, BadConfigurationIsRefusedBeforeAnySession) {
    std::ofstream(dir / "array.json") << "[1, 2, 3]";
    // The closing brace is missing, so this is not valid JSON, whereas array.json is valid but not
    // an object.
    std::ofstream(dir / "broken.json") << "{\"IntAdTimes\": \"10,45\"";
    fs::create_directory(dir / "folder.json");
    const std::string shipped = ShippedConfig().string();
    struct Case {
        std::string args, named;
    };
    // The fifth case pairs a good base with a broken second file, so both have to be read before
    // anything starts. The last gives no configuration at all, and the message must name the
    // missing option.
    for (const Case& c :
         {Case{"--remote-config " + (dir / "missing.json").string(), "missing.json"},
          Case{"--remote-config " + (dir / "array.json").string(), "array.json"},
          Case{"--remote-config " + (dir / "broken.json").string(), "broken.json"},
          Case{"--remote-config " + (dir / "folder.json").string(), "folder.json"},
          Case{"--remote-config " + shipped + " --against " + (dir / "broken.json").string(), "broken.json"},
          Case{"--sessions 3", "--remote-config"}}) {
        Outcome r = Pacing(c.args + " --out " + (dir / "report.html").string(), dir);
        EXPECT_EQ(r.exitCode, 2) << c.args << "\n" << r.err;
        // One newline in total: the refusal is a single line, without usage text or follow-up
        // errors.
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        EXPECT_NE(r.err.find(c.named), std::string::npos) << r.err;
        EXPECT_FALSE(fs::exists(dir / "report.html.sessions")) << c.args;
        EXPECT_FALSE(fs::exists(dir / "report.html")) << c.args;
    }
}

// One short lab run, read three ways: its tables against the sessions' own transcripts, a second
// run with the same seeds, and the page in a real browser.
TEST_F(PacingLabTest, TablesComeFromTheSessionsAndTheSameSeedsGiveTheSameReport) {
    // Ends in "--out " so that each run can append its own report path. Everything else, the seed
    // included, is the same for both runs.
    const std::string args = "--remote-config " + ShippedConfig().string() +
                             " --profiles new,returning --sessions 2 --minutes 2.5 --seed 11 --jobs 4 --out ";
    Outcome first = Pacing(args + (dir / "first.html").string(), dir);
    ASSERT_EQ(first.exitCode, 0) << first.out << first.err;
    // The sessions share the city's navigation mesh: one bake, kept beside them.
    int meshes = 0;
    for (const auto& f : fs::directory_iterator(dir / "first.html.sessions" / "navmesh"))
        meshes += f.path().extension() == ".bin";
    // Two profiles of two sessions, played up to four at a time, must still leave a single mesh
    // file.
    EXPECT_EQ(meshes, 1);

    const std::regex fullScreen(R"(\] ad shown: (interstitial|rewarded|app-open) )");
    const std::regex rewarded(R"(\] ad shown: rewarded )");
    for (auto [name, label] : {std::pair{"new", "new player"}, std::pair{"returning", "returning player"}}) {
        int shown = 0, rewardedShown = 0;
        for (const auto& session : fs::directory_iterator(dir / "first.html.sessions" / "A" / name)) {
            std::string transcript = ReadFile(session.path() / "transcript.txt");
            // 150 s is the 2.5 minutes asked for. A session that ended early would make the counts
            // below meaningless.
            EXPECT_NE(transcript.find("end: goal reached - played 150 s"), std::string::npos) << transcript;
            shown += CountLines(transcript, fullScreen);
            rewardedShown += CountLines(transcript, rewarded);
        }
        // Without at least one ad, the equality below could hold as 0 against 0.
        EXPECT_GT(shown, 0) << name;
        EXPECT_EQ(Figure(first.out, label, "full-screen ads shown"), shown) << name << "\n" << first.out;
        EXPECT_EQ(Figure(first.out, label, "rewarded videos shown"), rewardedShown) << name << "\n"
                                                                                    << first.out;
    }

    // The request kinds and refusal reasons, counted again from the event logs.
    for (auto [name, label] : {std::pair{"new", "new player"}, std::pair{"returning", "returning player"}}) {
        // A kind seen for the first time starts with three zeros, because the map
        // value-initialises its entry.
        std::map<std::string, std::array<int, 3>> kinds;  // asked, granted, refused
        std::map<std::string, int> reasons;
        for (const auto& session : fs::directory_iterator(dir / "first.html.sessions" / "A" / name)) {
            std::istringstream log(ReadFile(session.path() / "events.jsonl"));
            for (std::string line; std::getline(log, line);) {
                // With exceptions turned off, a line that does not parse becomes a discarded value
                // and is skipped. Banner decisions are left out as well.
                nlohmann::json e = nlohmann::json::parse(line, nullptr, false);
                if (e.is_discarded() || e.value("event", "") != "decision" ||
                    e.value("format", "") == "banner")
                    continue;
                const std::string request = e.value("request", ""), caller = e.value("caller", "");
                // The order of the tests matters: the caller is looked at before the request. An
                // extra interstitial asked for by "countdown" therefore counts as countdown, not
                // showroom. What no test matches is normal.
                const std::string kind = caller == "resume" || request == "AdmobOpenAppAd" ? "resume"
                                         : caller == "countdown"                           ? "countdown"
                                         : request == "ShowExtraInterstitial"              ? "showroom"
                                         : request == "ShowRewardAd"                       ? "rewarded"
                                                                                           : "normal";
                const bool granted = e.value("granted", false);
                ++kinds[kind][0];
                // A granted request adds 1 to places 0 and 1, a refused one to places 0 and 2, so
                // asked equals granted plus refused.
                ++kinds[kind][granted ? 1 : 2];
                if (!granted) ++reasons[kind + ": " + e.value("reason", "")];
            }
        }
        // Looking up "normal" creates it with zeros if no such request was logged, so the
        // assertion fails cleanly in that case.
        ASSERT_GT(kinds["normal"][0], 0) << name;
        // Cuts away what precedes this profile's heading, since a search returns the first match
        // and would otherwise find the other profile's rows.
        const std::string table = first.out.substr(first.out.find(std::string(label) + " ("));
        for (const auto& [kind, counts] : kinds) {
            std::smatch m;
            // Kinds are indented by two spaces and refusal reasons by four, which keeps the two
            // sorts of row apart. The fourth number of a row must be there but is not compared.
            ASSERT_TRUE(
                std::regex_search(table, m, std::regex("\\n  " + kind + " +(\\d+) +(\\d+) +(\\d+) +(\\d+)")))
                << kind << "\n"
                << table;
            for (int k = 0; k < 3; ++k) EXPECT_EQ(std::stoi(m[k + 1]), counts[k]) << name << " " << kind;
        }
        for (const auto& [reason, count] : reasons) {
            std::smatch m;
            ASSERT_TRUE(std::regex_search(table, m, std::regex("\\n    " + reason + " +(\\d+)")))
                << reason << "\n"
                << table;
            EXPECT_EQ(std::stoi(m[1]), count) << name << " " << reason;
        }
    }

    Outcome second = Pacing(args + (dir / "second.html").string(), dir);
    ASSERT_EQ(second.exitCode, 0) << second.err;
    // The part from "report: " on names the output file, which differs between the two runs, so
    // only the text before it is compared.
    auto tables = [](const std::string& out) { return out.substr(0, out.find("report: ")); };
    EXPECT_EQ(tables(first.out), tables(second.out));

    // The page loads nothing from outside, and a real browser draws its timelines.
    std::string html = ReadFile(dir / "first.html");
    EXPECT_NE(html.find("Content-Security-Policy"), std::string::npos);
    // No src, href, @import or url( may occur anywhere in the page, so scripts, styles and images
    // have to be inline.
    EXPECT_FALSE(std::regex_search(html, std::regex(R"((src|href)\s*=|@import|url\()", std::regex::icase)));
    EXPECT_GE(CountLines(html, std::regex("<svg ")), 2);

    Outcome browser = Shell("command -v chromium", dir.string());
    ASSERT_EQ(browser.exitCode, 0) << "chromium is not installed (scripts/setup.sh installs it)";
    // `command -v` prints the path followed by a newline, which must not end up inside the next
    // command.
    std::string chromium = browser.out.substr(0, browser.out.find('\n'));
    std::string flags =
        "--headless --disable-gpu --disable-quic --no-first-run --disable-background-networking "
        "--disable-component-update --disable-sync --hide-scrollbars --window-size=1280,8000";
    if (geteuid() == 0) flags += " --no-sandbox";  // the browser refuses to start as root otherwise
    fs::path shot = dir / "report.png";
    // A profile folder inside the temporary one keeps the browser away from the user's own profile
    // and from state left by other runs.
    Outcome render = Shell(chromium + " " + flags + " --user-data-dir=" + (dir / "profile").string() +
                               " --screenshot=" + shot.string() + " file://" + (dir / "first.html").string(),
                           dir.string());
    // Judged by the picture and not by the browser's exit code.
    ASSERT_TRUE(fs::exists(shot)) << render.err;
    engine::Texture2D image(1, 1);
    ASSERT_TRUE(image.LoadImage(ReadFile(shot))) << shot;
    std::set<uint32_t> colours;
    int adPixels = 0;
    for (const engine::Color& c : image.GetPixels()) {
        int r = static_cast<int>(std::lround(c.r * 255)), g = static_cast<int>(std::lround(c.g * 255)),
            b = static_cast<int>(std::lround(c.b * 255));
        // Packs the three channels into one number as 0xRRGGBB, so 217, 72, 15 becomes 0xd9480f.
        colours.insert(uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b));
        // The interstitial marks' orange (#d9480f) is drawn only by the timelines.
        if (std::abs(r - 0xd9) < 8 && std::abs(g - 0x48) < 8 && std::abs(b - 0x0f) < 8) ++adPixels;
    }
    // A blank or unstyled page would have only a few colours.
    EXPECT_GT(colours.size(), 20u);
    // Each channel may be off by up to 7, which allows for small differences in drawing.
    EXPECT_GT(adPixels, 50);
}

TEST_F(PacingLabTest, DoublingTheInterstitialSpacingShowsReturningPlayersFewerAds) {
    // The shipped value is 45,45, so both numbers are doubled.
    fs::path doubled = ConfigWith(dir, "IntAdTimes", "90,90");
    Outcome r = Pacing("--remote-config " + ShippedConfig().string() + " --against " + doubled.string() +
                           " --profiles returning --sessions 3 --minutes 8 --seed 3 --jobs 4 --out " +
                           (dir / "report.html").string(),
                       dir);
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    // Column 0 is the shipped configuration and column 1 the one given to --against. The rate must
    // be strictly lower, by no particular amount.
    double shipped = Figure(r.out, "returning player", "full-screen ads per 10 minutes", 0);
    double wider = Figure(r.out, "returning player", "full-screen ads per 10 minutes", 1);
    EXPECT_LT(wider, shipped) << r.out;
}

// Each kind of intake warning names the key, the value and what is wrong; under --strict any of
// them refuses the study before a session starts.
TEST_F(PacingLabTest, IntakeWarnsOfEachMistakeAndStrictRefusesBeforeAnySession) {
    struct Case {
        const char* name;
        std::string document;
        std::vector<std::string> warned;  // each in the warning lines
    };
    // The documents come in two shapes: plain key and value pairs, and the template form with
    // "parameters", "defaultValue" and "valueType". A typo must also bring a suggestion, while a
    // wholly unknown key only has to be named.
    const std::vector<Case> cases = {
        {"typo",
         R"({"IntAdTime": "20,90"})",
         {"unknown key 'IntAdTime'", "nearest catalogue name: 'IntAdTimes'"}},
        {"unknown", R"({"ShowMeMoreAds": "true"})", {"unknown key 'ShowMeMoreAds'"}},
        {"number for text",
         R"({"IntAdTimes": 30})",
         {"'IntAdTimes' is a JSON number (30)", "not two whole numbers"}},
        {"word for integer",
         R"({"DecInterstImpAfter": "seven"})",
         {"'DecInterstImpAfter' = 'seven' is not a whole number"}},
        {"word for bool", R"({"ShowMiniGame": "maybe"})", {"'ShowMiniGame' = 'maybe' is not a bool"}},
        {"nested", R"({"IntAdTimes": {"value": "20,90"}})", {"'IntAdTimes' holds an object"}},
        {"template type",
         R"({"parameters": {"DecInterstImpAfter": {"defaultValue": {"value": "7"}, "valueType": "BOOLEAN"}}})",
         {"'DecInterstImpAfter' has valueType BOOLEAN", "whole number (NUMBER)"}},
        {"template value",
         R"({"parameters": {"RewardAdsTime": {"defaultValue": {"value": "soon"}, "valueType": "NUMBER"}}})",
         {"'RewardAdsTime' = 'soon' is not a number"}},
    };
    for (const Case& c : cases) {
        fs::path config = dir / "config.json";
        // Opening the stream empties the file, so each case replaces the document of the one
        // before.
        std::ofstream(config) << c.document;
        Outcome r = Pacing("--remote-config " + config.string() +
                               " --strict --sessions 1 --minutes 1 --out " + (dir / "report.html").string(),
                           dir);
        EXPECT_EQ(r.exitCode, 2) << c.name << "\n" << r.err;
        for (const std::string& w : c.warned)
            EXPECT_NE(r.err.find(w), std::string::npos) << c.name << "\n" << r.err;
        // The refusal has to name the option that turned a warning into an error.
        EXPECT_NE(r.err.find("--strict"), std::string::npos) << r.err;
        EXPECT_FALSE(fs::exists(dir / "report.html.sessions")) << c.name;
        EXPECT_FALSE(fs::exists(dir / "report.html")) << c.name;
    }
}

// An exported template read by the game itself (its defaults double the spacing and make every
// extra interstitial request fail), and with a condition that restores the shipped values: then
// A and B are one configuration in effect, and no row may be told apart.
TEST_F(PacingLabTest, TemplateWithAConditionAndTheIntervalsOfBMinusA) {
    // Without a chosen condition the defaults apply: 90,90 and 2. Under "as-shipped" the values
    // become 45,45 and -1, the same as in the shipped configuration.
    fs::path hosted = dir / "hosted.json";
    std::ofstream(hosted) << R"({
      "conditions": [{"name": "as-shipped", "expression": "app.version == '1.0'"}],
      "parameters": {
        "IntAdTimes": {"defaultValue": {"value": "90,90"}, "conditionalValues": {"as-shipped": {"value": "45,45"}},
                       "valueType": "STRING"},
        "ExtraIntersti": {"defaultValue": {"value": "2"}, "conditionalValues": {"as-shipped": {"value": "-1"}},
                          "valueType": "NUMBER"}
      }
    })";
    const std::string common = "--remote-config " + ShippedConfig().string() + " --against " +
                               hosted.string() + " --profiles returning --seed 5 --jobs 4";
    // No --condition here, so B plays with the template's defaults and the listed changes must run
    // from shipped to default.
    Outcome defaults =
        Pacing(common + " --sessions 4 --minutes 6 --out " + (dir / "defaults.html").string(), dir);
    ASSERT_EQ(defaults.exitCode, 0) << defaults.out << defaults.err;
    EXPECT_NE(defaults.out.find("IntAdTimes: 45,45 -> 90,90"), std::string::npos) << defaults.out;
    EXPECT_NE(defaults.out.find("ExtraIntersti: -1 -> 2"), std::string::npos) << defaults.out;
    double shipped = Figure(defaults.out, "returning player", "full-screen ads per 10 minutes", 0);
    double hostedRate = Figure(defaults.out, "returning player", "full-screen ads per 10 minutes", 1);
    EXPECT_LT(hostedRate, shipped) << defaults.out;
    std::smatch row;
    // The leading newline ties the match to a row that starts its line without indentation. That
    // row carries the verdict on the difference between A and B.
    ASSERT_TRUE(std::regex_search(defaults.out, row, std::regex("\nfull-screen ads shown[^\n]*")));
    EXPECT_EQ(row.str().find("not distinguishable"), std::string::npos) << row.str();

    // One configuration in effect gives the same sessions at any size: a smaller study shows it.
    Outcome chosen = Pacing(
        common + " --sessions 2 --minutes 3 --condition as-shipped --out " + (dir / "chosen.html").string(),
        dir);
    ASSERT_EQ(chosen.exitCode, 0) << chosen.out << chosen.err;
    EXPECT_NE(chosen.out.find("none: A and B are the same in effect"), std::string::npos) << chosen.out;
    // Starts at the profile's heading, so that earlier lines beginning with the same words are not
    // taken for rows.
    const std::string table = chosen.out.substr(chosen.out.find("returning player ("));
    int rows = 0;
    // A match takes the newline before a row but not the one after it, so the following row can
    // still match.
    for (const std::regex& line :
         {std::regex("\n(first|full-screen|play time|revenue|rewarded|shortest)[^\n]*")})
        for (auto it = std::sregex_iterator(table.begin(), table.end(), line); it != std::sregex_iterator();
             ++it) {
            ++rows;
            EXPECT_NE(it->str().find("not distinguishable"), std::string::npos) << it->str();
        }
    // Guards the loop above, which would pass without checking anything if no row matched.
    EXPECT_GE(rows, 8);
    EXPECT_DOUBLE_EQ(Figure(chosen.out, "returning player", "full-screen ads per 10 minutes", 0),
                     Figure(chosen.out, "returning player", "full-screen ads per 10 minutes", 1));
}

// Configurations built to cause lint entries: the shipped one shows the launch app-open within
// seconds of a first session and ads close together; banners kept up under full-screen ads
// (HideBannersOnFullScreenAd other than -1) are listed; every listed granted-never-shown
// rewarded request is one of the event log.
TEST_F(PacingLabTest, LintListsWhatEachConfigurationCauses) {
    fs::path banners = ConfigWith(dir, "HideBannersOnFullScreenAd", "1");
    Outcome r = Pacing(
        "--remote-config " + banners.string() +
            " --profiles new,returning --sessions 2 --minutes 4 --seed 2 --jobs 4 --lint-gap 10 --out " +
            (dir / "report.html").string(),
        dir);
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    // Uses EXPECT because ASSERT needs a function returning void. A title that is not found gives
    // -1, which fails the comparisons below too.
    auto count = [&](const std::string& title) {
        std::smatch m;
        EXPECT_TRUE(std::regex_search(r.out, m, std::regex("  A " + title + " +(\\d+)"))) << title << "\n"
                                                                                          << r.out;
        return m.empty() ? -1 : std::stoi(m[1]);
    };
    EXPECT_GT(count("full-screen ads close together"), 0);
    EXPECT_GT(count("top banner visible under a full-screen ad"), 0);
    EXPECT_GT(count("full-screen ad early in a first session"), 0);
    EXPECT_NE(r.out.find("app-open (launch) at "), std::string::npos) << r.out;
    // Every close pair listed is closer than the gap.
    const std::regex close(R"(\) ([0-9.]+) s after )");
    // The limit of 10.0 is the value passed as --lint-gap.
    for (auto it = std::sregex_iterator(r.out.begin(), r.out.end(), close); it != std::sregex_iterator();
         ++it)
        EXPECT_LT(std::stod((*it)[1]), 10.0) << it->str();
    int neverShown = 0;
    for (const auto& profile : fs::directory_iterator(dir / "report.html.sessions" / "A"))
        for (const auto& session : fs::directory_iterator(profile.path())) {
            std::istringstream log(ReadFile(session.path() / "events.jsonl"));
            // Starts at zero for each session, so a grant in one is never matched with an ad in
            // another.
            int waiting = 0;
            for (std::string line; std::getline(log, line);) {
                nlohmann::json e = nlohmann::json::parse(line, nullptr, false);
                if (e.is_discarded() || e.value("format", "") != "rewarded") continue;
                if (e.value("event", "") == "decision" && e.value("granted", false)) ++waiting;
                if (e.value("event", "") == "shown") {
                    // The latest grant brought it; the ones before it never reached the screen.
                    neverShown += std::max(0, waiting - 1);
                    waiting = 0;
                }
            }
            neverShown += waiting;
        }
    // Summed over both profiles and all their sessions, as the lint line is for the whole of
    // configuration A.
    EXPECT_EQ(neverShown, count("rewarded request granted, never shown"));
    std::string html = ReadFile(dir / "report.html");
    EXPECT_NE(html.find("<h2>Pacing lint</h2>"), std::string::npos);
}

// Two values swept against the base: the same players under each, a table row per value and a
// chart per figure.
TEST_F(PacingLabTest, SweepOfTwoValuesPlaysTheSamePlayersAndCharts) {
    // The single quotes keep the shell from ending the command at the semicolon between the two
    // values.
    Outcome r = Pacing(
        "--remote-config " + ShippedConfig().string() +
            " --sweep 'IntAdTimes=90,90;180,180' --profiles returning --sessions 3 --minutes 6 --seed 4 "
            "--jobs 4 --out " +
            (dir / "sweep.html").string(),
        dir);
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    std::vector<double> rates;
    // The first value is the shipped one, so the base must have a row in the sweep table as well.
    for (const char* value : {"45,45", "90,90", "180,180"}) {
        std::smatch m;
        ASSERT_TRUE(
            std::regex_search(r.out, m, std::regex(std::string("\n    ") + value + " +([0-9.]+) \\[")))
            << value << "\n"
            << r.out;
        rates.push_back(std::stod(m[1]));
    }
    // Only the two ends are compared, 45,45 against 180,180. The middle value may fall on either
    // side in so small a study.
    EXPECT_GT(rates[0], rates[2]) << r.out;
    // Session folders carry the seed in their name, so equal sets of names mean equal players.
    // S1.1 and S1.2 hold the two swept values.
    auto seeds = [&](const std::string& run) {
        std::set<std::string> out;
        for (const auto& s : fs::directory_iterator(dir / "sweep.html.sessions" / run / "returning"))
            out.insert(s.path().filename().string());
        return out;
    };
    EXPECT_EQ(seeds("A"), seeds("S1.1"));
    EXPECT_EQ(seeds("A"), seeds("S1.2"));
    std::string html = ReadFile(dir / "sweep.html");
    EXPECT_NE(html.find("<h2>Sweep of IntAdTimes</h2>"), std::string::npos);
    // Three titles, each expected once, so a missing or a repeated chart changes the count.
    EXPECT_EQ(
        CountLines(html,
                   std::regex("aria-label=\"(full-screen ads per 10 minutes|play time under a full-screen "
                              "ad|revenue per player-hour) by IntAdTimes\"")),
        3);
}

// Another --seed is other players: no session seed of one study recurs in the other.
TEST_F(PacingLabTest, DifferentSeedsPlayDisjointPlayers) {
    std::set<std::string> seen;
    size_t sessions = 0;
    for (const char* seed : {"1", "2", "1000"}) {
        const fs::path out = dir / (std::string("seed") + seed + ".html");
        Outcome r =
            Pacing("--remote-config " + ShippedConfig().string() +
                       " --sessions 4 --minutes 0.2 --jobs 4 --seed " + seed + " --out " + out.string(),
                   dir);
        // Only a refusal, exit code 2, stops the test. Sessions of 0.2 minutes, or 12 s, may end
        // with another code and still show their seeds.
        ASSERT_NE(r.exitCode, 2) << r.err;
        for (const auto& profile : fs::directory_iterator(out.string() + ".sessions/A"))
            for (const auto& session : fs::directory_iterator(profile.path())) {
                ++sessions;
                // insert reports false for a name already present, so a seed repeated in another
                // profile of the same study fails as well.
                EXPECT_TRUE(seen.insert(session.path().filename().string()).second) << session.path();
            }
    }
    // Three studies of four profiles with four sessions each make 48. Without this, empty folders
    // would pass as disjoint.
    EXPECT_EQ(sessions, 3u * 4 * 4);
}

// A running study's process id, with its stdout and stderr in files.
pid_t StartPacing(const std::string& args, const fs::path& dir) {
    // exec replaces the shell with the game, so the returned process id is the study itself.
    // Otherwise SIGINT and waitpid would act on the shell.
    std::string command = "exec " + std::string(RICKSHAW_BINARY) + " pacing " + args + " >" +
                          (dir / "bg.out").string() + " 2>" + (dir / "bg.err").string();
    const char* argv[] = {"/bin/sh", "-c", command.c_str(), nullptr};
    pid_t pid = -1;
    posix_spawn(&pid, "/bin/sh", nullptr, nullptr, const_cast<char**>(argv), environ);
    return pid;
}

// Processes whose command line names this folder (the sessions of a study under it).
int ProcessesUnder(const fs::path& folder) {
    int n = 0;
    for (const auto& p : fs::directory_iterator("/proc")) {
        std::string cmdline = ReadFile(p.path() / "cmdline");
        // Arguments in /proc are separated by NUL bytes; spaces make the line ordinary text.
        std::replace(cmdline.begin(), cmdline.end(), '\0', ' ');
        // Requiring --autoplay as well leaves out processes that merely mention the folder, so
        // that sessions are what is counted.
        if (cmdline.find(folder.string()) != std::string::npos &&
            cmdline.find("--autoplay") != std::string::npos)
            ++n;
    }
    return n;
}

// Sessions of a study under this folder that have been started (each writes its transcript).
int SessionsStarted(const fs::path& folder) {
    int n = 0;
    std::error_code ec;
    // The error code form does not throw when the folder does not exist yet or changes during the
    // walk. The loop then ends and returns what it has counted, possibly 0.
    for (auto it = fs::recursive_directory_iterator(folder, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
        n += it->path().filename() == "transcript.txt";
    return n;
}

// The report never replaces an input, never lands in a folder, and belongs to one study at a
// time; SIGINT ends every session and leaves a report of those that finished, marked partial.
TEST_F(PacingLabTest, OutputIsSafeAndAnInterruptedStudyLeavesAPartialReport) {
    fs::path config = dir / "mine.json";
    fs::copy_file(ShippedConfig(), config);
    const std::string original = ReadFile(config);
    fs::create_directory(dir / "folder");
    struct Case {
        std::string args, named;
    };
    // The second case writes the same file as "/./mine.json", so comparing the paths as plain text
    // would miss it.
    for (const Case& c :
         {Case{"--remote-config " + config.string() + " --out " + config.string(), "input"},
          Case{"--remote-config " + ShippedConfig().string() + " --against " + config.string() + " --out " +
                   (dir / "." / "mine.json").string(),
               "input"},
          Case{"--remote-config " + config.string() + " --out " + (dir / "folder").string(), "folder"}}) {
        Outcome r = Pacing(c.args + " --sessions 1 --minutes 1", dir);
        EXPECT_EQ(r.exitCode, 2) << c.args << "\n" << r.err;
        EXPECT_NE(r.err.find(c.named), std::string::npos) << r.err;
    }
    // Checked after all three refusals: the input keeps its bytes, and neither the folder nor a
    // sessions directory has gained anything.
    EXPECT_EQ(ReadFile(config), original);
    EXPECT_TRUE(fs::is_empty(dir / "folder"));
    EXPECT_FALSE(fs::exists(dir / "mine.json.sessions"));

    // Six rounds of short sessions: the interrupt, right after the first round, finds most
    // still to play.
    const fs::path report = dir / "long.html";
    pid_t study =
        StartPacing("--remote-config " + config.string() +
                        " --profiles new --sessions 12 --minutes 2 --jobs 2 --out " + report.string(),
                    dir);
    ASSERT_GT(study, 0);
    // The first sessions are playing once their event logs exist.
    for (int i = 0; i < 600 && ProcessesUnder(dir / "long.html.sessions") < 2; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_EQ(ProcessesUnder(dir / "long.html.sessions"), 2);
    // Names the same report while the first study is still playing, and must be refused without
    // disturbing it.
    Outcome second = Pacing(
        "--remote-config " + config.string() + " --sessions 1 --minutes 1 --out " + report.string(), dir);
    EXPECT_EQ(second.exitCode, 2) << second.err;
    EXPECT_NE(second.err.find("another study"), std::string::npos) << second.err;

    // Interrupt once one has finished: two at a time, a third starts only after a first ended.
    for (int i = 0; i < 1200 && SessionsStarted(dir / "long.html.sessions") < 3; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_GE(SessionsStarted(dir / "long.html.sessions"), 3) << ReadFile(dir / "bg.err");
    // Goes to the study alone, so ending the sessions is the study's own task; the process count
    // below checks that.
    kill(study, SIGINT);
    int status = 0;
    ASSERT_EQ(waitpid(study, &status, 0), study);
    // The study must exit by itself after handling the signal, not be killed by it. 130 is the
    // usual 128 plus 2, the number of SIGINT.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 130) << ReadFile(dir / "bg.err");
    EXPECT_EQ(ProcessesUnder(dir / "long.html.sessions"), 0);
    // Read only after waitpid has returned, when the study can write no more.
    const std::string out = ReadFile(dir / "bg.out");
    EXPECT_NE(out.find("PARTIAL"), std::string::npos) << out;
    EXPECT_NE(out.find("stopped by SIGINT"), std::string::npos) << out;
    EXPECT_NE(out.find("report: " + report.string() + ", partial"), std::string::npos) << out;
    const std::string html = ReadFile(report);
    EXPECT_NE(html.find("Partial report"), std::string::npos);
    // The closing tag shows that the partial page was written to its end.
    EXPECT_NE(html.find("</html>"), std::string::npos);
    std::smatch m;
    ASSERT_TRUE(std::regex_search(out, m, std::regex(R"(; (\d+) of 12 sessions finished)"))) << out;
    // At least one had finished before the interrupt, and fewer than 12 shows that it really cut
    // the study short.
    EXPECT_GE(std::stoi(m[1]), 1);
    EXPECT_LT(std::stoi(m[1]), 12);
}

}  // namespace
