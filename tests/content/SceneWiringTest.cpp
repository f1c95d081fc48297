// References a scene must set: a component left unwired names its object, its type and the
// field when it starts, and the shipped scenes wire every one of them.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "content/BuildList.h"
#include "content/career/CareerLevels.h"
#include "game/career/CoinPick.h"
#include "game/career/TrafficChecker.h"
#include "game/shell/MainMenu.h"
#include "game/shell/MenuManager.h"
#include "game/shell/SceneNames.h"
#include "platform/engine.h"
#include "services/ads/FrequentInterstitial.h"
#include "services/runtime/MemoryAdvisorDialog.h"
#include "tests/support/Harness.h"

using namespace engine;

namespace {

// Keeps the full text of each error-level line that holds "Missing reference". Lines of other
// levels are passed over, and an empty result means none was logged since the log was last
// cleared.
std::vector<std::string> MissingReferences(const engine::testing::Harness& h) {
    std::vector<std::string> lines;
    for (const LogLine& l : h.Logs())
        if (l.level == LogLevel::Error && l.text.find("Missing reference") != std::string::npos)
            lines.push_back(l.text);
    return lines;
}

struct Miswired {
    const char* named;                               // what the error line must hold
    std::function<void(SceneObject&)> addComponent;  // leaves the field empty
};

TEST(SceneWiringTest, AnUnwiredReferenceIsNamedWithItsObjectComponentAndField) {
    // Each setup leaves one field empty and sets what would otherwise be reported before it: the
    // first case fills coinsound so that coinsimg is the gap, and the second fills paths[0] so
    // that the line must name index 1.
    const Miswired cases[] = {
        {"Missing reference: Wired (CoinPick).coinsimg is not set in the scene",
         [](SceneObject& o) { o.AddComponent<CoinPick>()->coinsound = o.AddComponent<AudioSource>(); }},
        {"Missing reference: Wired (TrafficChecker).paths[1] is not set in the scene",
         [](SceneObject& o) {
             o.AddComponent<TrafficChecker>()->paths = {SceneObject::Create("path"), nullptr};
         }},
        {"Missing reference: Wired (MainMenu).rewardedPanel is not set in the scene",
         [](SceneObject& o) { o.AddComponent<MainMenu>(); }},
        {"Missing reference: Wired (Tarnwick::Ads::FrequentInterstitial).panelToShow is not set in the scene",
         [](SceneObject& o) { o.AddComponent<Tarnwick::Ads::FrequentInterstitial>(); }},
        {"Missing reference: Wired (Tarnwick::Quality::MemoryAdvisorDialog).panel is not set in the scene",
         [](SceneObject& o) { o.AddComponent<Tarnwick::Quality::MemoryAdvisorDialog>(); }},
    };
    for (const Miswired& c : cases) {
        // A new harness for each case, so that the count below covers this case alone.
        engine::testing::Harness h;
        c.addComponent(*SceneObject::Create("Wired"));
        h.Advance(0.2);
        EXPECT_EQ(h.CountLogs(c.named), 1) << c.named;  // once, at Start
    }
}

class ShippedSceneWiringTest : public ::testing::Test {
protected:
    engine::testing::Harness h;
    void SetUp() override { content::InstallBuildList(); }
    // Half a second lets the loaded components start and report. Comparing with an empty list, not
    // a count, makes a failure print the offending lines. Clearing the log afterwards keeps one
    // scene's lines from being blamed on the next.
    void ExpectWired(const std::string& what) {
        h.Advance(0.5);
        EXPECT_EQ(MissingReferences(h), std::vector<std::string>{}) << what;
        h.ClearLogs();
    }
};

TEST_F(ShippedSceneWiringTest, EveryShippedSceneWiresTheReferencesItsComponentsNeed) {
    // Without this floor an empty build list would pass, since the loop would have nothing to
    // check.
    ASSERT_GE(SceneManager::buildList().size(), 9u);
    for (const BuildListEntry& scene : SceneManager::buildList()) {
        if (scene.name == SceneNames::kCareer) continue;  // one level at a time, below
        h.LoadScene(scene.name);
        // Stops the test if the load did not happen; otherwise the scene before it would be
        // checked again under this name.
        ASSERT_EQ(SceneManager::GetActiveScene()->name, scene.name);
        ExpectWired(scene.name);
    }
}

TEST_F(ShippedSceneWiringTest, EveryCareerLevelWiresTheReferencesItsComponentsNeed) {
    for (int level = 0; level < content::career::kCareerLevelCount; ++level) {
        // Set before the load, so that the scene comes up with this level. It counts from zero: 0
        // is level 1.
        MenuManager::checklevel = level;
        h.LoadScene(SceneNames::kCareer);
        ExpectWired("career level " + std::to_string(level));
    }
}

}  // namespace
