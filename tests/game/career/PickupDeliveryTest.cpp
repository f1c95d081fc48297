/*
 * Plays one career fare in a small level, from the pickup to the payment. Driving into the pickup
 * zone holds the vehicle, enables the passenger's walk and activates route and destination; the
 * passenger walks up, boards at one of the doors and is hidden, which goes with opening the info
 * panel and freeing the vehicle. Arriving at the destination pays 100 cash, unlocks the next level
 * and holds the vehicle again. Fixture tests call SetUpLevel first, since it fills the members the
 * others use, and the delivery tests skip the pickup by activating the destination themselves.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/career/DummyCharacters.h"
#include "game/career/GameManager.h"
#include "game/career/LevelCompleteTrigger.h"
#include "game/career/LookAtRickshaw.h"
#include "game/career/MovePosition.h"
#include "game/career/ParkingTrigger.h"
#include "game/career/againTimer.h"
#include "game/career/startrun.h"
#include "game/shell/MainMenu.h"
#include "game/shell/MenuManager.h"
#include "platform/engine/animation/Animator.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/physics/CapsuleCollider.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/engine/ui/Text.h"
#include "platform/vehicle.h"
#include "tests/support/CareerRig.h"

using namespace engine;

namespace {

SceneObject* TriggerZone(const std::string& name, Transform* parent, Vector3 at, Vector3 size) {
    SceneObject* o = SceneObject::Create(name, parent);
    o->transform()->SetPosition(at);
    auto* box = o->AddComponent<BoxCollider>();
    box->SetSize(size);
    box->SetIsTrigger(true);
    return o;
}

// A kinematic box moved by hand, with the given tag.
SceneObject* Mover(const std::string& tag, Vector3 at) {
    SceneObject* o = SceneObject::Create("Mover");
    o->tag = tag;
    o->transform()->SetPosition(at);
    o->AddComponent<BoxCollider>()->SetSize({1, 1, 1});
    auto* body = o->AddComponent<Rigidbody>();
    body->isKinematic = true;
    body->useGravity = false;
    return o;
}

class PickupDeliveryTest : public ::testing::Test {
protected:
    engine::testing::Harness h;
    GameManager* gm = nullptr;
    vehicle::VehicleController* car = nullptr;
    ParkingTrigger* pickup = nullptr;
    SceneObject* passenger = nullptr;
    SceneObject* route = nullptr;
    SceneObject* destination = nullptr;
    SceneObject* infoPanel = nullptr;
    SceneObject* completePanel = nullptr;

    // The level: vehicle at the origin facing +z, pickup zone 10 m ahead with the passenger
    // beside it on `side` (+1 right, -1 left), destination 30 m ahead.
    void SetUpLevel(float side = 1.0f, int charactervalue = 3, bool walkrun = true) {
        career_test::InstallScenes(h);
        MenuManager::checklevel = 0;
        h.LoadScene("GamePlay");
        h.Frame(0.02);
        gm = GameManager::instance.get();
        car = gm->Rickshaw.get();
        Transform* level = gm->Levels[0]->transform();

        infoPanel = SceneObject::Create("InfoPanel");
        infoPanel->SetActive(false);
        completePanel = SceneObject::Create("CompletePanel");
        completePanel->SetActive(false);

        route = SceneObject::Create("Route", level);
        route->SetActive(false);
        destination = TriggerZone("Destination", level, {0, 1.5f, 30}, {6, 3, 4});
        destination->AddComponent<LevelCompleteTrigger>()->completepanel = completePanel;
        // An inactive destination cannot be reached early. The pickup activates it, or a test does
        // so by hand.
        destination->SetActive(false);

        passenger = SceneObject::Create("Passenger", level);
        // Side 1 puts the passenger at (5, 0, 10) and side -1 at (-5, 0, 10), level with the
        // pickup zone.
        passenger->transform()->SetPosition({side * 5.0f, 0, 10});
        auto* animator = passenger->AddComponent<Animator>();
        for (const char* s : {"Walk", "EnterRickshawL", "EnterRickshawR"}) animator->AddState(s, 0.5f, true);
        auto* body = passenger->AddComponent<Rigidbody>();
        body->isKinematic = true;
        body->useGravity = false;
        auto* capsule = passenger->AddComponent<CapsuleCollider>();
        capsule->SetRadius(0.3f);
        capsule->SetHeight(1.7f);
        capsule->SetCenter({0, 0.85f, 0});
        capsule->SetIsTrigger(true);
        auto* walk = passenger->AddComponent<startrun>();
        walk->walkrun = walkrun;
        walk->speed = 2.0f;
        walk->Passengerinfopanel = infoPanel;
        // The walk has to wait: entering the pickup zone enables this component, and starting it
        // earlier would send the passenger off before the vehicle is there.
        walk->SetEnabled(false);
        passenger->AddComponent<LookAtRickshaw>();
        auto* call = passenger->AddComponent<AudioSource>();
        call->playOnAwake = false;

        SceneObject* zone = TriggerZone("PickupZone", level, {0, 1.5f, 10}, {6, 3, 4});
        pickup = zone->AddComponent<ParkingTrigger>();
        pickup->Passenger = passenger;
        pickup->Destination = destination;
        pickup->pathgenerator = route;
        pickup->charactervalue = charactervalue;
        career_test::Steps(h, 5);  // settle on the ground
    }

    // Places the vehicle instead of driving it: x becomes 0, the height stays as settled, and the
    // velocity is cleared so that it does not carry the vehicle on. The two steps let the zone
    // notice the arrival before the caller checks anything. A z of 10 means the pickup and 30 the
    // destination.
    void DriveInto(float z) {
        car->transform()->SetPosition({0, car->transform()->position().y, z});
        car->rigidbody()->SetVelocity({});
        career_test::Steps(h, 2);
    }

    // Runs until the passenger has boarded (or the time is up).
    bool RunUntil(std::function<bool()> done, float seconds) {
        // Counts 0.02 s for each physics step, so 10 seconds allow about 500 steps. The condition
        // is looked at after a step and never before the first, and a false result means that the
        // time ran out.
        for (float t = 0; t < seconds; t += 0.02f) {
            career_test::Steps(h, 1);
            if (done()) return true;
        }
        return false;
    }
};

TEST_F(PickupDeliveryTest, TheWaitingPassengerFacesTheVehiclesBoardingMarker) {
    SetUpLevel();
    career_test::Steps(h, 3);
    Transform* marker = car->GetComponentInChildren<MovePosition>()->transform();
    const Vector3 toMarker = (marker->position() - passenger->transform()->position()).normalized();
    // A dot product above 0.999 means that the two directions differ by less than about 2.6
    // degrees.
    EXPECT_GT(Vector3::Dot(passenger->transform()->forward(), toMarker), 0.999f);
}

TEST_F(PickupDeliveryTest, OnlyThePlayersVehicleStartsThePickup) {
    SetUpLevel();
    Mover("Untagged", {0, 1, 10});
    career_test::Steps(h, 3);
    EXPECT_TRUE(pickup->gameObject()->activeSelf());
    EXPECT_FALSE(passenger->GetComponent<startrun>()->enabled());
    EXPECT_FALSE(destination->activeSelf());
}

TEST_F(PickupDeliveryTest, EnteringThePickupZoneHoldsTheVehicleAndCallsThePassenger) {
    SetUpLevel();
    EXPECT_EQ(ParkingTrigger::instance.get(), pickup);
    DriveInto(10);
    // The zone switches itself off, so the same pickup does not start twice.
    EXPECT_FALSE(pickup->gameObject()->activeSelf());
    EXPECT_EQ(pickup->playerCar.get(), car);
    EXPECT_TRUE(car->rigidbody()->isKinematic);
    EXPECT_TRUE(passenger->GetComponent<startrun>()->enabled());
    EXPECT_FALSE(passenger->GetComponent<LookAtRickshaw>()->enabled());
    EXPECT_FALSE(passenger->GetComponent<AudioSource>()->enabled());
    EXPECT_TRUE(route->activeSelf());
    EXPECT_TRUE(destination->activeSelf());
}

TEST_F(PickupDeliveryTest, ThePassengerCoversAShareOfTheRemainingDistanceEachStep) {
    SetUpLevel();
    DriveInto(10);
    career_test::Steps(h, 1);  // startrun starts
    auto* walk = passenger->GetComponent<startrun>();
    ASSERT_TRUE(walk->walking);
    const Vector3 from = passenger->transform()->position();
    const Vector3 to = walk->endpoint->position();
    career_test::Steps(h, 1);
    // Each step covers speed times step length of what is left, 2 * 0.02 or 4 percent. With 5 m to
    // go that is 0.2 m, then 0.192 m of the remaining 4.8 m, so the walk slows down toward its
    // end.
    const Vector3 expected = Vector3::Lerp(from, to, 2.0f * 0.02f);
    EXPECT_LT(Vector3::Distance(passenger->transform()->position(), expected), 1e-3f);
    EXPECT_EQ(passenger->GetComponent<Animator>()->currentStateName(), "Walk");
}

struct DoorCase {
    float side;
    const char* state;
};

class BoardingDoorTest : public PickupDeliveryTest, public ::testing::WithParamInterface<DoorCase> {};

TEST_P(BoardingDoorTest, ThePassengerBoardsAtTheDoorItReaches) {
    SetUpLevel(GetParam().side);
    DriveInto(10);
    auto* animator = passenger->GetComponent<Animator>();
    ASSERT_TRUE(RunUntil(
        [&] { return animator->currentStateName() != "Walk" && !animator->currentStateName().empty(); }, 10));
    EXPECT_EQ(animator->currentStateName(), GetParam().state);
    EXPECT_EQ(passenger->transform()->parent(), car->transform());
    EXPECT_FALSE(passenger->GetComponent<startrun>()->walking);
    // Held until seated, half a second later.
    EXPECT_TRUE(car->rigidbody()->isKinematic);
    // 0.45 s and 0.55 s bracket the half second until seated. Hiding the passenger, opening the
    // panel and releasing the vehicle belong together.
    h.Advance(0.45, 0.02);
    EXPECT_TRUE(passenger->activeSelf());
    EXPECT_TRUE(car->rigidbody()->isKinematic);
    h.Advance(0.1, 0.02);
    EXPECT_FALSE(passenger->activeSelf());
    EXPECT_TRUE(infoPanel->activeSelf());
    EXPECT_FALSE(car->rigidbody()->isKinematic);
}

// Side -1 waits at x = -5 and boards with EnterRickshawL, side 1 at x = 5 with EnterRickshawR.
INSTANTIATE_TEST_SUITE_P(Doors, BoardingDoorTest,
                         ::testing::Values(DoorCase{-1.0f, "EnterRickshawL"},
                                           DoorCase{1.0f, "EnterRickshawR"}));

struct SeatCase {
    int charactervalue;
    int figure;
};

class SeatedFigureTest : public PickupDeliveryTest, public ::testing::WithParamInterface<SeatCase> {};

TEST_P(SeatedFigureTest, TheSeatedFigureFollowsTheCharacterValue) {
    SetUpLevel(1.0f, GetParam().charactervalue);
    DriveInto(10);
    // The passenger is hidden once seated, so that is the sign to look at the figures. The 12
    // seconds cover the walk and the boarding.
    ASSERT_TRUE(RunUntil([&] { return !passenger->activeSelf(); }, 12));
    auto* seats = car->GetComponent<DummyCharacters>();
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(seats->Dummys[static_cast<size_t>(i)]->activeSelf(), i == GetParam().figure) << i;
}

// Values 1 to 4 pick the figure one below them, so 3 shows figure 2; 0 and 7 are outside that
// range and show figure 4.
INSTANTIATE_TEST_SUITE_P(Values, SeatedFigureTest,
                         ::testing::Values(SeatCase{1, 0}, SeatCase{3, 2}, SeatCase{4, 3}, SeatCase{0, 4},
                                           SeatCase{7, 4}));

TEST(SeatIndexTest, ValuesOneToFourPickTheirFigureAndAnyOtherTheFifth) {
    const int expected[][2] = {{1, 0}, {2, 1}, {3, 2}, {4, 3}, {0, 4}, {5, 4}, {-1, 4}, {100, 4}};
    for (auto [value, index] : expected) EXPECT_EQ(ParkingTrigger::SeatIndexFor(value), index) << value;
}

// Boarding is what releases the vehicle. With walkrun off the passenger does not set out, so the
// hold stays and the position must match the start exactly.
TEST_F(PickupDeliveryTest, APassengerThatDoesNotWalkLeavesTheVehicleHeld) {
    SetUpLevel(1.0f, 3, false);
    DriveInto(10);
    h.Advance(5.0, 0.02);
    EXPECT_TRUE(passenger->activeSelf());
    EXPECT_EQ(passenger->transform()->position(), (Vector3{5, 0, 10}));
    EXPECT_TRUE(car->rigidbody()->isKinematic);
}

TEST(DummyCharactersTest, TheDriverSitsInOnlyInACareerLevel) {
    // Each round gets a fresh harness, and the static flag is set before the spawn because the
    // driver figure is checked after just one frame.
    for (bool driver : {false, true}) {
        engine::testing::Harness h;
        career_test::FitTestVehicles(true);
        MainMenu::driver = driver;
        auto* car = vehicle::Spawn(0, {}, Quaternion::identity(), false, false, false);
        h.Frame();
        auto* seats = car->GetComponent<DummyCharacters>();
        EXPECT_EQ(DummyCharacters::instance.get(), seats);
        EXPECT_EQ(seats->Driver->activeSelf(), driver);
    }
}

// ---------------------------------------------------------------- delivery

struct UnlockCase {
    int level;
    int stored;
    int expected;
};

class DeliveryUnlockTest : public PickupDeliveryTest, public ::testing::WithParamInterface<UnlockCase> {};

TEST_P(DeliveryUnlockTest, UnlocksTheNextLevelWithoutLoweringTheCountAndPaysTheFare) {
    const UnlockCase c = GetParam();
    SetUpLevel();
    // Changed after the scene has loaded as level 0: the delivery goes by the index at arrival, so
    // one small level serves all cases.
    MenuManager::checklevel = c.level;
    Settings::SetInt("UnlockLevels", c.stored);
    Settings::SetInt("Cash", 250);
    destination->SetActive(true);
    // The step lets the freshly activated trigger start before the vehicle gets there.
    career_test::Steps(h, 1);
    DriveInto(30);
    EXPECT_EQ(Settings::GetInt("UnlockLevels"), c.expected);
    EXPECT_EQ(Settings::GetInt("Cash"), 350);
}

// The new count is the larger of the stored one and the level index plus 2. Level 0 with 1 stored
// gives 2, with 5 stored it stays 5, and level 2 with 3 stored gives 4.
INSTANTIATE_TEST_SUITE_P(Counts, DeliveryUnlockTest,
                         ::testing::Values(UnlockCase{0, 1, 2}, UnlockCase{0, 5, 5}, UnlockCase{0, 0, 2},
                                           UnlockCase{2, 3, 4}, UnlockCase{2, 4, 4}));

TEST_F(PickupDeliveryTest, ArrivalHoldsTheVehicleAndShowsTheCompletionPanelOneSecondLater) {
    SetUpLevel();
    destination->SetActive(true);
    career_test::Steps(h, 1);
    auto* trigger = destination->GetComponent<LevelCompleteTrigger>();
    // The trigger has found the player's vehicle by itself by now; the fixture does not assign it.
    EXPECT_EQ(trigger->player.get(), car->gameObject());
    DriveInto(30);
    EXPECT_TRUE(trigger->completed());
    EXPECT_TRUE(car->rigidbody()->isKinematic);
    EXPECT_FALSE(DummyCharacters::instance->Driver->activeSelf());
    h.Advance(0.9, 0.02);
    EXPECT_FALSE(completePanel->activeSelf());
    h.Advance(0.15, 0.02);
    EXPECT_TRUE(completePanel->activeSelf());
    EXPECT_TRUE(destination->activeSelf());  // the zone stays
}

// Lingering on the completion panel once opened the failure panel under it, with the
// countdown running red below zero.
TEST_F(PickupDeliveryTest, DeliveryEndsTheCountdownWhereItStands) {
    SetUpLevel();
    // Twelve steps of 0.02 s use up about 0.24 s of the 4 s, so more than 3 s are left on arrival.
    // The 10 s that follow would take a running countdown far below zero and open the failure
    // panel.
    gm->timetocomplete = 4.0f;
    gm->StartTimer();
    destination->SetActive(true);
    career_test::Steps(h, 10);
    DriveInto(30);
    const float left = gm->timescript->time;
    ASSERT_GT(left, 3.0f);
    const std::string shown = gm->timescript->timerText->text;
    h.Advance(10.0, 0.02);
    EXPECT_TRUE(completePanel->activeSelf());
    EXPECT_FALSE(gm->failpanel->activeSelf());
    EXPECT_FLOAT_EQ(gm->timescript->time, left);
    EXPECT_EQ(gm->timescript->timerText->text, shown);
}

TEST_F(PickupDeliveryTest, TheFareIsPaidOncePerArrivalWhateverElseTouchesTheZone) {
    SetUpLevel();
    Settings::SetInt("Cash", 0);
    destination->SetActive(true);
    career_test::Steps(h, 1);
    Mover("Untagged", {0, 1, 30});
    career_test::Steps(h, 2);
    EXPECT_EQ(Settings::GetInt("Cash"), 0);
    EXPECT_FALSE(car->rigidbody()->isKinematic);

    DriveInto(30);
    // The zone is still active after the delivery, so it must ignore this arrival by itself: the
    // cash stays at 100 and does not reach 200.
    Mover("Player", {1, 1, 30});  // a second collider of the player's side arriving
    career_test::Steps(h, 3);
    EXPECT_EQ(Settings::GetInt("Cash"), 100);
}

}  // namespace
