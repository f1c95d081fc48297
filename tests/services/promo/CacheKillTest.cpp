#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "platform/engine/AtomicFile.h"
#include "platform/engine/World.h"
#include "platform/engine/WorldScope.h"
#include "services/ServiceSystems.h"
#include "services/promo/SelfCrossPromoUtils.h"
#include "tests/services/promo/PromoTestSupport.h"

extern char** environ;

using namespace promo_test;
namespace fs = std::filesystem;

namespace {

// Descriptor `version`, padded to a size that changes with the version, so that a file cut
// short, or two versions mixed, cannot pass for a whole one.
std::string Generation(int version) {
    const std::string pad(static_cast<size_t>(60000 + (version % 7) * 40000),
                          static_cast<char>('a' + version % 26));
    return Descriptor(version, {}, R"({"pad": {"value": ")" + pad + R"("}})");
}

// Child side of the kill test: the controller takes ever newer downloaded descriptors, each
// replacing the cache file, until it is killed.
TEST(PromoCacheChild, TakeNewerDescriptorsForever) {
    const char* dir = std::getenv("RICKSHAW_PROMO_CHILD_DIR");
    if (!dir) GTEST_SKIP() << "runs only as the child of the kill test";
    engine::WorldScope scope(std::make_unique<engine::SteadyClock>(), {}, &Tarnwick::InstallSystems);
    engine::MainThread::MarkCurrentAsMain();
    engine::Log::SetEcho(false);
    engine::Application::SetPersistentDataPath(dir);
    CrossPromoController* c = CrossPromoController::Instance();
    int version = c->currentDescriptor() ? c->currentDescriptor()->Version + 1 : 1;
    for (;; ++version) {
        c->StartCoroutine(c->HandleResponse(Generation(version)));
        engine::World::Get().Frame(0.01);
    }
}

TEST(PromoCacheTest, KilledWhileWritingLeavesTheOldDescriptorOrTheNewNeverAPart) {
    engine::testing::Harness h;
    const std::string dir = h.dataDir() + "/kill";
    fs::create_directories(dir);
    const std::string settings = dir + "/build-settings.json";
    WriteFile(settings, R"({"crossPromo": {"builtInApps": []}})");
    const std::string cache = dir + "/" + SelfCrossPromoUtils::MORE_APPS_FILENAME;
    std::string self = fs::read_symlink("/proc/self/exe").string();
    int lastVersion = 0;
    for (int round = 0; round < 8; ++round) {
        std::string env0 = "RICKSHAW_PROMO_CHILD_DIR=" + dir;
        std::string env1 = "RICKSHAW_BUILD_SETTINGS=" + settings;
        std::vector<char*> env{env0.data(), env1.data()};
        for (char** e = environ; *e; ++e) env.push_back(*e);
        env.push_back(nullptr);
        std::string filter = "--gtest_filter=PromoCacheChild.TakeNewerDescriptorsForever";
        char* argv[] = {self.data(), filter.data(), nullptr};
        const auto written = [&] {
            std::error_code none;  // no file yet: the earliest time
            return fs::last_write_time(cache, none);
        };
        const fs::file_time_type before = written();
        pid_t pid;
        ASSERT_EQ(posix_spawn(&pid, self.c_str(), nullptr, nullptr, argv, env.data()), 0);
        // The kill falls at a different moment of the writing in each round, counted from the
        // child's first write of this round: its start-up takes seconds on a busy machine or
        // under sanitizers, and a kill before any write would test nothing.
        int status = 0;
        bool exited = false;
        for (int waited = 0; written() == before && waited < 60000 && !exited; waited += 2) {
            usleep(2000);
            exited = waitpid(pid, &status, WNOHANG) == pid;
        }
        ASSERT_FALSE(exited) << "the child ended on its own, round " << round;
        ASSERT_NE(written(), before) << "the child wrote nothing within 60 s, round " << round;
        usleep(static_cast<useconds_t>(3000 + round * 11000));
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        const std::string text = ReadFile(cache);
        const engine::JsonNode d = engine::JsonNode::Parse(text);  // throws on a torn file
        const int version = d["Version"].AsInt();
        EXPECT_EQ(text, Generation(version)) << "round " << round;
        EXPECT_GE(version, lastVersion) << "round " << round;
        lastVersion = version;
    }
    EXPECT_GT(lastVersion, 1);

    // The next start removes what the killed writers left, and reads the cache as it is.
    engine::Application::SetPersistentDataPath(dir);
    CrossPromoController* c = CrossPromoController::Instance();
    for (auto& e : fs::directory_iterator(dir))
        EXPECT_EQ(e.path().filename().string().find(".tmp-"), std::string::npos) << e.path();
    ASSERT_NE(c->currentDescriptor(), nullptr);
    EXPECT_EQ(c->currentDescriptor()->Version, lastVersion);
    EXPECT_FALSE(h.HasLog("SelfCrossPromo: Json parse error_"));
}

}  // namespace
