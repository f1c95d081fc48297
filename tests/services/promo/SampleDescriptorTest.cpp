/*
 * Runs the promo tiles end to end over HTTP: a python3 child process serves a copy of the sample
 * promo folder, and the tiles have to fill from it. The empty folder comes first, then the server
 * on it, and the sample is copied in only once the port is known, because the copied JSON files
 * must name that port. The remote config from the copy is then loaded and frames are pumped until
 * every tile shows its panel. The checks compare the stored settings, the image files and the tile
 * contents with the served descriptor.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <regex>

#include "services/promo/CrossPromoItemDisplayer.h"
#include "services/promo/PromoTiles.h"
#include "tests/services/ads/AdsTestSupport.h"
#include "tests/services/promo/PromoTestSupport.h"

extern char** environ;

using namespace promo_test;
namespace fs = std::filesystem;

namespace {

// `python3 -m http.server` on a free loopback port, serving `folder`; stopped with the object.
class PythonHttpServer {
public:
    // Its output goes to `log`, where the port it chose is read back.
    PythonHttpServer(const std::string& folder, const std::string& log) {
        // O_TRUNC drops an earlier log, so a stale port cannot be read back. If the open fails,
        // pid_ and port_ stay 0 and the destructor has nothing to stop.
        const int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (out < 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out, 1);
        posix_spawn_file_actions_adddup2(&actions, out, 2);
        // "-u" turns off Python's output buffering; without it the line with the port could stay
        // in the child's buffer. Port "0" lets the system choose a free one. argv points into
        // these strings, so args has to live until the spawn call.
        std::vector<std::string> args = {"python3", "-u",        "-m",          "http.server", "0",
                                         "--bind",  "127.0.0.1", "--directory", folder};
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        if (posix_spawnp(&pid_, "python3", &actions, nullptr, argv.data(), environ) != 0) pid_ = 0;
        posix_spawn_file_actions_destroy(&actions);
        ::close(out);
        // "Serving HTTP on 127.0.0.1 port 41234 (http://127.0.0.1:41234/) ..."
        const std::regex portLine("port ([0-9]+)");
        // At most 100 rounds of 50 ms, so about five seconds; after that port_ is still 0, which
        // the test takes as a reason to skip.
        for (int waited = 0; pid_ && waited < 100 && port_ == 0; ++waited) {
            std::smatch m;
            const std::string said = ReadFile(log);
            if (std::regex_search(said, m, portLine))
                port_ = std::stoi(m[1]);
            else
                usleep(50000);
        }
    }
    ~PythonHttpServer() {
        if (pid_ <= 0) return;
        // The wait after the signal reaps the child, so no zombie process is left behind.
        kill(pid_, SIGTERM);
        int status = 0;
        waitpid(pid_, &status, 0);
    }
    int port() const { return port_; }

private:
    pid_t pid_ = 0;
    int port_ = 0;
};

// The sample folder with the sample's port replaced by the server's.
void CopySample(const std::string& to, int port) {
    const fs::path from = fs::path(RICKSHAW_SOURCE_DIR) / "config" / "promo";
    fs::create_directories(to);
    fs::copy(from, to, fs::copy_options::recursive);
    for (const char* name : {"descriptor.json", "remote-config.json"}) {
        const std::string path = to + "/" + name;
        std::string text = ReadFile(path);
        text =
            std::regex_replace(text, std::regex("127\\.0\\.0\\.1:8765"), "127.0.0.1:" + std::to_string(port));
        WriteFile(path, text);
    }
}

TEST(SampleDescriptorTest, TilesFillFromTheSampleDescriptorServedByPythonsHttpServer) {
    engine::testing::Harness h;
    const std::string folder = h.dataDir() + "/served";
    fs::create_directories(folder);
    PythonHttpServer server(folder, h.dataDir() + "/http-server.log");
    if (server.port() == 0) GTEST_SKIP() << "python3 -m http.server could not be started";
    CopySample(folder, server.port());
    ads_test::SetCountry("in");

    const std::string remote = ReadFile(folder + "/remote-config.json");
    LoadRemote(h, nlohmann::json::parse(remote));
    engine::Canvas* canvas = engine::Canvas::Create();
    engine::RectTransform* area = engine::RectTransform::Create("PromoTiles", canvas->transform());
    area->SetSizeDelta({1500, 200});
    std::vector<CrossPromoItemDisplayer*> tiles = Tarnwick::Promo::BuildPromoTiles(*area);
    ASSERT_TRUE(PumpUntil(
        h,
        [&] {
            for (auto* t : tiles)
                if (!t->mainPanel->activeSelf()) return false;
            return true;
        },
        30))
        << ReadFile(h.dataDir() + "/http-server.log");
    const engine::JsonNode sample = engine::JsonNode::Parse(ReadFile(folder + "/descriptor.json"));
    // The stored settings must equal the served file byte for byte, rewritten port included.
    EXPECT_EQ(ReadFile(SelfCrossPromoUtils::GetSettingsFilePath()), ReadFile(folder + "/descriptor.json"));
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(fs::exists(ImagePath(i))) << i;
    for (auto* t : tiles) {
        ASSERT_NE(t->image->sprite, nullptr);
        EXPECT_EQ(t->image->sprite->texture()->width(), 400);
        EXPECT_EQ(t->image->sprite->texture()->height(), 192);
        bool known = false;
        // Which app lands on which tile is left open; a title only has to occur somewhere in the
        // descriptor's list.
        for (const engine::JsonNode& app : sample["AppsAndroid"].Elements())
            known |= app["title"].AsString() == t->title->text;
        EXPECT_TRUE(known) << t->title->text;
    }
}

}  // namespace
