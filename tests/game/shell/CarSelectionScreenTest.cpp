/*
 * Builds a small showroom scene in code and checks the car selection screen in it: which vehicle
 * it opens on, paging, ratings, prices, buying and selecting. The fixture registers two scene
 * builders, and Open() loads the showroom and runs one frame so that the screen starts. Saved
 * choices and ownership that should affect the opening must be in Settings before Open(). After
 * that the tests call the screen's methods as its buttons would and compare labels, buttons, saved
 * values and the active player vehicle.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/shell/CarSelectionScreen.h"
#include "platform/engine.h"
#include "platform/engine/Camera.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "platform/vehicle.h"
#include "tests/support/Harness.h"

using namespace engine;

namespace {

// An empty component placed in the LevelSelection scene, so that finding one proves the scene was
// really built.
class NextSceneMark : public Behaviour {};

// The showroom as its scene lays it out: a spawn spot, the vehicle camera with its orbit, the
// price label, buy and select buttons, four rating bars and the notice.
class CarSelectionScreenTest : public ::testing::Test {
protected:
    engine::testing::Harness h;
    // Build fills in both pointers when the showroom loads, so they are null until Open() and
    // belong to objects of that scene.
    CarSelectionScreen* screen = nullptr;
    vehicle::ShowroomOrbit* orbit = nullptr;

    void SetUp() override {
        // The builders run when their scene is loaded, not here, so a test can still change the
        // fixture before Open().
        h.SetBuildList(
            {{"CarSelection", [this](Scene&) { Build(); }},
             {"LevelSelection", [](Scene&) { SceneObject::Create("Mark")->AddComponent<NextSceneMark>(); }}});
    }
    void Build() {
        SceneObject* spot = SceneObject::Create("SpawnPosition");
        // A position away from the origin and a quarter turn make a vehicle that ignores the spawn
        // spot stand out.
        spot->transform()->SetPosition({2, 0.5f, -3});
        spot->transform()->SetEulerAngles({0, 90, 0});
        SceneObject* cam = SceneObject::Create("VehicleCamera");
        cam->AddComponent<Camera>();
        // The camera is not handed to the screen, which has to find it in the scene by itself.
        cam->AddComponent<vehicle::VehicleCamera>();
        orbit = cam->AddComponent<vehicle::ShowroomOrbit>();
        // Starts disabled so that a test can see the screen turn it on.
        orbit->SetEnabled(false);

        screen = SceneObject::Create("Screen")->AddComponent<CarSelectionScreen>();
        screen->spawnPosition = spot->transform();
        screen->nextScene = nextScene;
        screen->CarPrice = SceneObject::Create("CarPrice")->AddComponent<Text>();
        // A leftover text that matches no price or state, so a label that was never updated fails
        // the checks.
        screen->CarPrice->text = "scene text";
        screen->CarName = SceneObject::Create("CarName")->AddComponent<Text>();
        screen->selectbtn = SceneObject::Create("Select")->AddComponent<Button>();
        SceneObject* buy = SceneObject::Create("Buy");
        buy->AddComponent<Button>();
        buy->SetActive(false);
        screen->Buybtn = buy;
        // Goes through the addresses of the four fields to fill them in one loop. The starting
        // fill of 0.99 equals none of the expected ratings, so an untouched bar is noticed.
        for (auto* bar : {&screen->speed, &screen->acceleration, &screen->handling, &screen->breaking}) {
            *bar = SceneObject::Create("Bar")->AddComponent<Image>();
            (*bar)->SetFillAmount(0.99f);
        }
        SceneObject* notice = SceneObject::Create("Insufficientcash");
        notice->SetActive(false);
        screen->Insufficientcash = notice;
    }
    void Open() {
        h.LoadScene("CarSelection");
        h.Frame();  // Start
    }
    // Pages forward until the wanted vehicle is on show. The index must be one of the templates, 0
    // to 5, because the loop ends only on reaching it; paging wraps, so lower indexes can be
    // reached too.
    void GoTo(int index) {
        while (screen->selectedIndex != index) screen->NextVehicle();
    }
    bool BuyShown() const { return screen->Buybtn->activeSelf(); }
    bool SelectShown() const { return screen->selectbtn->gameObject()->activeSelf(); }
    bool NoticeShown() const { return screen->Insufficientcash->activeSelf(); }
    std::string Price() const { return screen->CarPrice->text; }

    // Build copies this into the screen, so a test that wants another value must set it before
    // Open().
    std::string nextScene = "LevelSelection";
};

TEST_F(CarSelectionScreenTest, StartSpawnsEveryTemplateAndShowsTheFirstWithItsOwnState) {
    Open();
    const int count = vehicle::TemplateCount();
    // Later tests rely on six templates, for instance when paging back from 0 is expected to reach
    // 5.
    ASSERT_EQ(count, 6);
    ASSERT_EQ(static_cast<int>(screen->_spawnedVehicles.size()), count);
    for (int i = 0; i < count; ++i) {
        vehicle::VehicleController* v = screen->_spawnedVehicles[i].get();
        ASSERT_NE(v, nullptr);
        // All six exist at the same spot, so just the one on show may be active.
        EXPECT_EQ(v->gameObject()->activeSelf(), i == 0) << i;
        // Vehicles on display are not running and cannot be driven; selecting one changes both.
        EXPECT_FALSE(v->engineRunning()) << i;
        EXPECT_FALSE(v->canControl) << i;
        // At the spot (the one on show has already settled a little under gravity).
        EXPECT_NEAR(v->transform()->position().x, 2.0f, 1e-3f) << i;
        EXPECT_NEAR(v->transform()->position().y, 0.5f, 0.1f) << i;
        EXPECT_NEAR(v->transform()->position().z, -3.0f, 1e-3f) << i;
        EXPECT_NEAR(v->transform()->eulerAngles().y, 90.0f, 0.1f) << i;
    }
    EXPECT_EQ(vehicle::ActivePlayerVehicle(), screen->_spawnedVehicles[0].get());
    EXPECT_TRUE(screen->selectionCamera);  // found in the scene
    EXPECT_TRUE(orbit->enabled());
    EXPECT_EQ(Price(), "Selected");
    // The bars and the name are vehicle 0's from the start.
    EXPECT_FLOAT_EQ(screen->speed->fillAmount(), 0.3f);
    EXPECT_FLOAT_EQ(screen->handling->fillAmount(), 0.2f);
    EXPECT_EQ(screen->CarName->text, "Rickshaw Classic");
    EXPECT_TRUE(SelectShown());
    EXPECT_FALSE(BuyShown());
}

// One row of the opening test: what is saved beforehand and which vehicle should be on show as a
// result.
struct OpeningCase {
    const char* name;
    int stored;  // "SelectedRCCVehicle"
    // When false the key is not written at all, as for a player who never bought that vehicle.
    bool owned;  // "G<stored>" is 1
    int shownFirst;
};

class ShowroomOpeningTest : public CarSelectionScreenTest,
                            public ::testing::WithParamInterface<OpeningCase> {};

// Opening on vehicle 0 whatever the player drives let Enter swap their Taxi for the Classic.
TEST_P(ShowroomOpeningTest, OpensOnThePlayersVehicleWhenItIsOneTheyOwn) {
    const OpeningCase c = GetParam();
    Settings::SetInt("SelectedRCCVehicle", c.stored);
    if (c.owned) Settings::SetInt("G" + std::to_string(c.stored), 1);
    Open();
    EXPECT_EQ(screen->selectedIndex, c.shownFirst);
    EXPECT_EQ(vehicle::ActivePlayerVehicle(),
              screen->_spawnedVehicles[static_cast<size_t>(c.shownFirst)].get());
    // Holds in each case, because the opening vehicle is either owned or the free vehicle 0.
    EXPECT_TRUE(SelectShown());
    EXPECT_FALSE(BuyShown());
    // With 3 saved but not owned the screen falls back to vehicle 0, which is not the saved choice
    // and so reads "Owned".
    EXPECT_EQ(Price(), c.shownFirst == c.stored ? "Selected" : "Owned");
    // Selecting at once saves what is on show, so a saved 9 is replaced by 0.
    screen->SelectVehicle();
    EXPECT_EQ(Settings::GetInt("SelectedRCCVehicle"), c.shownFirst);
}

// The rows cover both ends of the valid range and a value beyond each. PastTheList marks vehicle 9
// as owned to show that ownership alone is not enough when there is no such vehicle. The names
// become part of the test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Choices, ShowroomOpeningTest,
    ::testing::Values(OpeningCase{"Free", 0, false, 0}, OpeningCase{"OwnedTaxi", 1, true, 1},
                      OpeningCase{"OwnedElectric", 5, true, 5}, OpeningCase{"NotOwned", 3, false, 0},
                      OpeningCase{"PastTheList", 9, true, 0}, OpeningCase{"Negative", -1, false, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CarSelectionScreenTest, PagingWrapsAtBothEnds) {
    Open();
    // Going back from the first vehicle leads to the last, index 5, and the step forward further
    // down returns to 0.
    screen->PreviousVehicle();
    EXPECT_EQ(screen->selectedIndex, 5);
    EXPECT_EQ(vehicle::ActivePlayerVehicle(), screen->_spawnedVehicles[5].get());
    EXPECT_TRUE(screen->_spawnedVehicles[5]->gameObject()->activeSelf());
    EXPECT_FALSE(screen->_spawnedVehicles[0]->gameObject()->activeSelf());
    EXPECT_EQ(Price(), "$12000");
    EXPECT_TRUE(BuyShown());
    EXPECT_FALSE(SelectShown());

    screen->NextVehicle();
    EXPECT_EQ(screen->selectedIndex, 0);
    EXPECT_EQ(Price(), "Selected");
    EXPECT_FALSE(BuyShown());
    EXPECT_TRUE(SelectShown());
    EXPECT_TRUE(screen->_spawnedVehicles[0]->gameObject()->activeSelf());
    EXPECT_FALSE(screen->_spawnedVehicles[5]->gameObject()->activeSelf());
}

TEST_F(CarSelectionScreenTest, RatingsAndPricesFollowTheTable) {
    struct Row {
        int index;
        const char* price;
        const char* name;
        float speed, acceleration, handling, braking;
    };
    // Every vehicle shows its own ratings and name, vehicle 5 too.
    const Row rows[] = {{1, "$4000", "Rickshaw Taxi", 0.4f, 0.5f, 0.6f, 0.5f},
                        {2, "$6500", "Rickshaw Cargo", 0.5f, 0.3f, 0.6f, 0.6f},
                        {3, "$8000", "Rickshaw Sport", 0.8f, 0.7f, 0.7f, 0.7f},
                        {4, "$10000", "Rickshaw Deluxe", 0.7f, 0.5f, 0.8f, 0.8f},
                        {5, "$12000", "Rickshaw Electric", 0.9f, 0.9f, 0.85f, 0.8f},
                        {0, "Selected", "Rickshaw Classic", 0.3f, 0.5f, 0.2f, 0.3f}};
    Open();
    for (const Row& r : rows) {
        // The screen opens on 0 and steps before each check, so the rows run from 1 to 5 and end
        // with 0, reached by wrapping.
        screen->NextVehicle();
        SCOPED_TRACE(r.index);
        ASSERT_EQ(screen->selectedIndex, r.index);
        EXPECT_EQ(Price(), r.price);
        EXPECT_EQ(screen->CarName->text, r.name);
        EXPECT_FLOAT_EQ(screen->speed->fillAmount(), r.speed);
        EXPECT_FLOAT_EQ(screen->acceleration->fillAmount(), r.acceleration);
        EXPECT_FLOAT_EQ(screen->handling->fillAmount(), r.handling);
        EXPECT_FLOAT_EQ(screen->breaking->fillAmount(), r.braking);
        // This field carries the same number as the speed bar.
        EXPECT_FLOAT_EQ(screen->damagevalue, r.speed);
        // Nothing has been bought, so just the free vehicle 0 has no buy button.
        EXPECT_EQ(BuyShown(), r.index != 0);
    }
}

TEST_F(CarSelectionScreenTest, BuyingWithExactlyThePriceSucceedsAndLeavesNothing) {
    // Exactly the price of vehicle 2, so the check for enough cash must accept equality: 6500 -
    // 6500 leaves 0.
    Settings::SetInt("Cash", 6500);
    Open();
    GoTo(2);
    screen->BuyGun();
    EXPECT_EQ(Settings::GetInt("Cash"), 0);
    EXPECT_EQ(Settings::GetInt("G2"), 1);
    EXPECT_FALSE(BuyShown());
    EXPECT_TRUE(SelectShown());
    EXPECT_FALSE(NoticeShown());
    EXPECT_EQ(Price(), "Owned");  // no longer offered for sale

    screen->NextVehicle();
    screen->PreviousVehicle();  // back on the owned vehicle: select, not buy
    EXPECT_FALSE(BuyShown());
    EXPECT_TRUE(SelectShown());
}

TEST_F(CarSelectionScreenTest, OneShortShowsTheNoticeForThreeSecondsAndStoresNothing) {
    Settings::SetInt("Cash", 6499);
    Open();
    GoTo(2);
    screen->BuyGun();
    EXPECT_TRUE(NoticeShown());
    EXPECT_EQ(Settings::GetInt("Cash"), 6499);
    // HasKey tells a missing key from a stored 0, so this proves that nothing was written.
    EXPECT_FALSE(Settings::HasKey("G2"));
    EXPECT_TRUE(BuyShown());
    // 2.9 s and 3.1 s bracket the three seconds of the notice.
    h.Advance(2.9);
    EXPECT_TRUE(NoticeShown());
    h.Advance(0.2);
    EXPECT_FALSE(NoticeShown());
    EXPECT_EQ(Settings::GetInt("Cash"), 6499);
}

TEST_F(CarSelectionScreenTest, BuyingTheFreeVehicleDoesNothing) {
    // More than enough cash, so a purchase that goes ahead by mistake would show up as a lower
    // balance.
    Settings::SetInt("Cash", 50000);
    Open();
    screen->BuyGun();
    EXPECT_EQ(Settings::GetInt("Cash"), 50000);
    EXPECT_FALSE(NoticeShown());
}

// The label once kept the price of the vehicle paged from, offering an owned one for sale.
TEST_F(CarSelectionScreenTest, MovingToAnOwnedVehicleSaysItIsOwned) {
    Settings::SetInt("G3", 1);
    Open();
    // Stops on a vehicle for sale first, so the label holds a price that the next step has to
    // replace.
    GoTo(2);
    EXPECT_EQ(Price(), "$6500");
    screen->NextVehicle();
    EXPECT_EQ(screen->selectedIndex, 3);
    EXPECT_EQ(Price(), "Owned");
    EXPECT_FALSE(BuyShown());
    EXPECT_TRUE(SelectShown());
}

TEST_F(CarSelectionScreenTest, SelectStoresTheChoiceAndOpensTheNextScene) {
    Open();
    GoTo(4);
    // Ownership is written directly, so the test needs no cash and no purchase.
    Settings::SetInt("G4", 1);
    vehicle::VehicleController* chosen = screen->_spawnedVehicles[4].get();
    screen->SelectVehicle();
    // These checks come before h.Frame() because the scene change takes effect in that frame, and
    // the showroom's objects belong to the old scene.
    EXPECT_EQ(Settings::GetInt("SelectedRCCVehicle"), 4);
    EXPECT_EQ(vehicle::ActivePlayerVehicle(), chosen);
    EXPECT_TRUE(chosen->engineRunning());
    EXPECT_TRUE(chosen->canControl);
    EXPECT_FALSE(orbit->enabled());
    EXPECT_TRUE(h.HasLog("ShellAds: ShowInterstitialWithMiniGame"));
    h.Frame();
    EXPECT_EQ(SceneManager::GetActiveScene()->name, "LevelSelection");
    EXPECT_NE(FindObjectOfType<NextSceneMark>(), nullptr);
}

TEST_F(CarSelectionScreenTest, WithoutANextSceneSelectStaysAndDeselectReturnsTheVehicle) {
    // Cleared before Open(), since Build passes the name on to the screen.
    nextScene.clear();
    Open();
    vehicle::VehicleController* shown = screen->_spawnedVehicles[0].get();
    screen->SelectVehicle();
    EXPECT_TRUE(h.HasLog("ShellAds: ShowInterstitialWithMiniGame"));
    h.Advance(1.0);  // it may roll off the spot while it can be driven
    EXPECT_EQ(SceneManager::GetActiveScene()->name, "CarSelection");

    // Put well away from the spot, so that its return by DeSelectVehicle cannot be mistaken for
    // never having moved.
    shown->transform()->SetPosition({9, 3, 9});
    screen->DeSelectVehicle();
    EXPECT_EQ(vehicle::ActivePlayerVehicle(), nullptr);
    EXPECT_NEAR(Vector3::Distance(shown->transform()->position(), {2, 0.5f, -3}), 0.0f, 1e-4f);
    EXPECT_FALSE(shown->engineRunning());
    EXPECT_FALSE(shown->canControl);
    EXPECT_TRUE(orbit->enabled());
    ASSERT_NE(shown->rigidbody(), nullptr);
    // The leftover speed has to be cleared as well, or the vehicle would roll off the spot again.
    EXPECT_FLOAT_EQ(shown->rigidbody()->velocity().magnitude(), 0.0f);
}

}  // namespace
