// A world's systems: installed at set-up in a fixed order, stepped in that order, torn down in
// the reverse one; using one that was never installed is a fault that names it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/engine/World.h"
#include "platform/primary_ads/Sandbox.h"
#include "tests/support/Harness.h"

using namespace engine;

namespace {

std::vector<std::string> gEvents;

template <char Name>
struct Recorder : System {
    ~Recorder() override { gEvents.push_back(std::string("~") + Name); }
    void EndFrame() override { gEvents.push_back(std::string(1, Name)); }
};
using A = Recorder<'a'>;
using B = Recorder<'b'>;
using C = Recorder<'c'>;

struct NeverInstalled : System {
    int value = 7;
};

TEST(WorldSystemsTest, StepInInstallOrderAndGoInReverse) {
    gEvents.clear();
    {
        engine::testing::Harness h;
        World::Get().InstallSystem<B>();
        World::Get().InstallSystem<A>();
        World::Get().InstallSystem<C>();
        h.Frame();
        EXPECT_EQ(gEvents, (std::vector<std::string>{"b", "a", "c"}));
        gEvents.clear();
    }
    EXPECT_EQ(gEvents, (std::vector<std::string>{"~c", "~a", "~b"}));
}

TEST(WorldSystemsTest, TheHarnessWorldHasEveryLayersSystems) {
    engine::testing::Harness h;
    World& w = World::Get();
    EXPECT_NE(w.FindSystem<Input>(), nullptr);
    EXPECT_NE(w.FindSystem<UISystem>(), nullptr);
    EXPECT_NE(w.FindSystem<primary_ads::Sandbox>(), nullptr);
    EXPECT_EQ(primary_ads::Sandbox::Find(), nullptr);  // installed, not opened before its first use
    EXPECT_EQ(&primary_ads::Sandbox::Get(), w.FindSystem<primary_ads::Sandbox>());
    EXPECT_EQ(primary_ads::Sandbox::Find(), &primary_ads::Sandbox::Get());
}

TEST(WorldSystemsTest, UsingASystemThatWasNeverInstalledIsAFaultNamingIt) {
#ifdef NDEBUG
    engine::testing::Harness h;
    EXPECT_EQ(World::Get().GetSystem<NeverInstalled>().value, 7);  // recovers by installing it
    EXPECT_TRUE(h.HasLog("NeverInstalled was used but never installed", LogLevel::Error));
    World::Get().InstallSystem<NeverInstalled>();
    EXPECT_TRUE(h.HasLog("NeverInstalled is installed twice", LogLevel::Error));
#else
    EXPECT_DEATH(
        {
            engine::testing::Harness h;
            World::Get().GetSystem<NeverInstalled>();
        },
        "Check failed: system .*NeverInstalled was used but never installed");
#endif
}

}  // namespace
