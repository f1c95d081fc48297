// A world's systems: installed at set-up in a fixed order, stepped in that order, torn down in
// the reverse one; using one that was never installed is a fault that names it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/engine/ApplicationState.h"
#include "platform/engine/World.h"
#include "platform/engine/input/InputSystem.h"
#include "platform/primary_ads/Sandbox.h"
#include "tests/support/GameProcess.h"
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

void LayerInstaller(World& world) {
    // The engine's systems are in place when a layer's installer runs.
    gEvents.push_back(world.FindSystem<GUI>() ? "engine first" : "layer first");
    InstallSystem<A>(world);
}

TEST(WorldSystemsTest, TheScopeRunsTheEnginesInstallerBeforeTheLayersOne) {
    EXPECT_TRUE(World(std::make_unique<VirtualClock>()).systems().empty());  // a world alone has none
    gEvents.clear();
    RunConfig config;
    config.headless = true;
    e2e::TempDir data("rickshaw-scope");
    config.dataDir = data.path();
    WorldScope scope(std::make_unique<VirtualClock>(), config, &LayerInstaller);
    World& w = scope.world();
    EXPECT_EQ(gEvents, (std::vector<std::string>{"engine first"}));
    ASSERT_GE(w.systems().size(), 2u);
    EXPECT_EQ(w.systems().front().get(), w.FindSystem<ApplicationState>());
    EXPECT_EQ(w.systems().back().get(), w.FindSystem<A>());
    EXPECT_EQ(&w.input(), w.FindSystem<InputSystem>());
    // The run's configuration reaches the application state as it is installed.
    EXPECT_TRUE(w.GetSystem<ApplicationState>().headless);
    EXPECT_EQ(w.GetSystem<ApplicationState>().dataPath, config.dataDir);
}

TEST(WorldSystemsTest, TheHarnessWorldHasEveryLayersSystems) {
    engine::testing::Harness h;
    World& w = World::Get();
    EXPECT_NE(w.FindSystem<InputSystem>(), nullptr);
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
