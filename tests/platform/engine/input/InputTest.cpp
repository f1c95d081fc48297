/*
 * Checks how raw input events become the state that game code polls. Feed calls, from the main
 * thread or another, show up at the next frame, which also works out the edges: down, up and touch
 * phases. Tests therefore feed first, run a frame and then read. A key shows one transition per
 * frame, so quick taps spread over several frames instead of being lost.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/engine.h"
#include "platform/engine/input/Handheld.h"
#include "platform/engine/input/Input.h"
#include "tests/support/Harness.h"

using namespace engine;

namespace {

// Records what Update saw, to check that every reader of a frame sees the same edges.
class KeyWatcher : public Behaviour {
public:
    std::vector<std::string> seen;
    void Update() override {
        if (Input::GetKeyDown(KeyCode::A)) seen.push_back("down");
        if (Input::GetKey(KeyCode::A)) seen.push_back("held");
        if (Input::GetKeyUp(KeyCode::A)) seen.push_back("up");
        // Closes every frame, so a lone "|" in an expected list is a frame in which A did nothing.
        seen.push_back("|");
    }
};

class InputTest : public ::testing::Test {
protected:
    engine::testing::Harness h;
};

TEST_F(InputTest, KeyDownEdgeLastsExactlyOneFrame) {
    auto* w = SceneObject::Create("w")->AddComponent<KeyWatcher>();
    h.Frame();  // Start
    // Drops what the first frame recorded, so the list starts with the frame after the press.
    w->seen.clear();
    Input::FeedKey(KeyCode::A, true);
    EXPECT_FALSE(Input::GetKey(KeyCode::A));  // not before the next frame
    h.Frame();
    h.Frame();
    Input::FeedKey(KeyCode::A, false);
    h.Frame();
    h.Frame();
    // Four frames: pressed, still held, released, quiet. GetKey is already false in the frame that
    // reports the release.
    EXPECT_EQ(w->seen, (std::vector<std::string>{"down", "held", "|", "held", "|", "up", "|", "|"}));
}

TEST_F(InputTest, PressAndReleaseBetweenTwoFramesAreSeenInTurn) {
    auto* w = SceneObject::Create("w")->AddComponent<KeyWatcher>();
    h.Frame();
    w->seen.clear();
    Input::FeedKey(KeyCode::A, true);
    Input::FeedKey(KeyCode::Space, true);  // another key: seen with A's press
    // A has already changed in this batch, so its release waits for the second frame; otherwise
    // the tap would cancel out unseen.
    Input::FeedKey(KeyCode::A, false);
    h.Frame();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
    h.Frame();
    h.Frame();
    EXPECT_EQ(w->seen, (std::vector<std::string>{"down", "held", "|", "up", "|", "|"}));
}

TEST_F(InputTest, RepeatedDownsAndStrayUpsAreIgnored) {
    Input::FeedKey(KeyCode::W, true);
    Input::FeedKey(KeyCode::W, true);  // key repeat
    h.Frame();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::W));
    h.Frame();
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::W));
    EXPECT_TRUE(Input::GetKey(KeyCode::W));
    Input::FeedKey(KeyCode::D, false);  // never pressed
    h.Frame();
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::D));
}

TEST_F(InputTest, AxesFollowArrowsAndWasd) {
    Input::FeedKey(KeyCode::D, true);
    h.Frame(0.1);
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), 1.0f);
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 0.3f, 1e-5f);  // 3 units/s
    // Another 0.5 s at 3 units/s would reach 1.8, but the axis stops at 1.
    h.Advance(0.5, 0.1);
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 1.0f);
    Input::FeedKey(KeyCode::D, false);
    Input::FeedKey(KeyCode::LeftArrow, true);
    // Without the snap, the axis would only have come down from 1 to 0.7 in this 0.1 s.
    h.Frame(0.1);
    EXPECT_NEAR(Input::GetAxis("Horizontal"), -0.3f, 1e-5f);  // snapped through 0
    Input::FeedKey(KeyCode::UpArrow, true);
    Input::FeedKey(KeyCode::S, true);
    h.Frame(0.1);
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Vertical"), 0.0f);  // both ways cancel
    EXPECT_FLOAT_EQ(Input::GetAxis("Jump"), 0.0f);
    EXPECT_TRUE(h.HasLog("Input Axis Jump is not setup.", LogLevel::Error));
}

TEST_F(InputTest, TouchesGoThroughTheirPhases) {
    Input::FeedTouch(0, TouchPhase::Began, {100, 100});
    Input::FeedTouch(0, TouchPhase::Moved, {110, 100});  // same frame: stays Began
    h.Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    // The phase stays Began, but the position is the newest one fed.
    EXPECT_EQ(Input::GetTouch(0).position, (Vector2{110, 100}));
    h.Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    Input::FeedTouch(0, TouchPhase::Moved, {150, 120});
    Input::FeedTouch(1, TouchPhase::Began, {500, 500});
    h.Frame();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    // Measured from the last position, {110, 100}, to {150, 120}.
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, (Vector2{40, 20}));
    Input::FeedTouch(0, TouchPhase::Ended, {150, 120});
    h.Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    h.Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    // GetTouch takes an index, not a finger id: an ended touch is reported for one frame and then
    // removed, which moves finger 1 down to index 0.
    EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
}

TEST_F(InputTest, MouseButtonsAndPositionAndReleaseAll) {
    // The pointer's pressed flag acts as mouse button 0, as the first check below shows.
    Input::FeedPointer({300, 200}, true);
    Input::FeedMouseButton(1, true);
    h.Frame();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButtonDown(1));
    EXPECT_EQ(Input::mousePosition(), (Vector3{300, 200, 0}));
    Input::FeedKey(KeyCode::LeftShift, true);
    // Lets the Shift press register in a frame of its own before everything is released.
    h.Frame();
    // Held buttons and keys go up through the usual edge, so code waiting for a release still gets
    // one.
    Input::ReleaseAll();  // focus lost
    h.Frame();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::LeftShift));
    EXPECT_FALSE(Input::anyKey());
}

TEST_F(InputTest, FeedingFromAnotherThreadLosesNoTransition) {
    std::thread feeder([] {
        for (int i = 0; i < 1000; ++i) {
            Input::FeedKey(KeyCode::Space, true);
            Input::FeedKey(KeyCode::Space, false);
        }
    });
    int downs = 0, ups = 0;
    // A lost release would keep ups below 1000 for good; the deadline turns that hang into a
    // failed check.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (ups < 1000 && std::chrono::steady_clock::now() < giveUp) {
        // 1000 taps are 2000 transitions of a single key, so draining them takes about 2000
        // frames, many of them possibly after the feeder has finished.
        h.Frame();
        downs += Input::GetKeyDown(KeyCode::Space);
        ups += Input::GetKeyUp(KeyCode::Space);
    }
    feeder.join();
    EXPECT_EQ(downs, 1000);
    EXPECT_EQ(ups, 1000);
    EXPECT_FALSE(Input::GetKey(KeyCode::Space));
}

TEST_F(InputTest, VibrationsAreCountedAndResetWithTheWorld) {
    Handheld::Vibrate();
    Handheld::Vibrate();
    EXPECT_EQ(Handheld::vibrationCount(), 2);
    // The count is static, so without this reset it would carry over from one world to the next.
    h.Restart();
    EXPECT_EQ(Handheld::vibrationCount(), 0);
}

}  // namespace
