/*
 * Runs the showroom guide over a small screen of real buttons and checks which control it points
 * at, which taps get through and when it counts as seen. BuildShowroom creates the buttons and the
 * guide, time is advanced past the start delay, and presses go through UI automation so that the
 * overlay can block them as it would for a player. The guide goes from Buy to Exit to Done, with
 * Browse in front when the buy button is hidden and a browse button was given. The done mark lives
 * in Settings and survives h.Restart, which is how the tests imitate a later visit.
 */
#include <gtest/gtest.h>

#include <string>

#include "content/tutorial/TutorialContent.h"
#include "game/shell/ShowroomTutorial.h"
#include "platform/engine.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Screen.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/UIAutomation.h"
#include "platform/engine/ui/UISystem.h"
#include "services/tutorial/TutorialView.h"
#include "tests/support/Harness.h"

using engine::Button;
using engine::RectTransform;
using engine::UIAutomation;
using engine::Vector2;
using Tarnwick::Tutorial::TutorialPointerType;
using Tarnwick::Tutorial::TutorialView;
using Step = ShowroomTutorial::Step;

namespace {

// A showroom screen as the shell lays it out: controls hung from the canvas's corners and
// edges with the pivot on that point, a background that takes clicks.
class ShowroomTutorialTest : public ::testing::Test {
protected:
    engine::testing::Harness h;
    Button* buy = nullptr;
    Button* exit = nullptr;
    Button* next = nullptr;
    Button* other = nullptr;
    ShowroomTutorial* guide = nullptr;
    TutorialView* view = nullptr;
    // Clicks that really reached each button; a tap swallowed by the overlay leaves them
    // unchanged.
    int buys = 0, exits = 0, nexts = 0, others = 0;

    // buyShown false imitates a vehicle that is not for sale. The next button is built in any
    // case, but the guide learns of it only when withBrowse is true.
    void BuildShowroom(bool buyShown = true, bool withBrowse = false) {
        engine::Canvas* canvas = engine::Canvas::Create("Canvas");
        RectTransform* background = RectTransform::Create("Background", canvas->transform());
        background->Stretch();
        background->gameObject()->AddComponent<engine::Image>();
        // With the pivot on the anchor, the position is the gap to that edge: Buy sits 60 above
        // the bottom centre, and Back 40 in from the left and 40 down from the top.
        buy = MakeButton("Buy", canvas->transform(), {0.5f, 0}, {0, 60}, {360, 120}, &buys);
        exit = MakeButton("Back", canvas->transform(), {0, 1}, {40, -40}, {200, 100}, &exits);
        next = MakeButton("Next", canvas->transform(), {1, 0.5f}, {-40, 0}, {140, 140}, &nexts);
        other = MakeButton("Other", canvas->transform(), {0, 0}, {40, 40}, {200, 100}, &others);
        // Done before the guide is added, so that it finds the button hidden when it picks its
        // first step.
        buy->gameObject()->SetActive(buyShown);
        // The next-vehicle button shows a vehicle for sale, and with it the buy button.
        next->onClick.AddListener([this] { buy->gameObject()->SetActive(true); });
        guide = content::AddShowroomTutorial(*RectTransform::Of(canvas->transform()), *buy, *exit,
                                             withBrowse ? next : nullptr);
        view = guide->view.get();
    }

    Button* MakeButton(const char* name, engine::Transform* parent, Vector2 anchor, Vector2 position,
                       Vector2 size, int* clicks) {
        RectTransform* r = RectTransform::Create(name, parent);
        // Both anchors are the same point, so the button does not stretch with the canvas and the
        // size delta below is its full size.
        r->SetAnchors(anchor, anchor);
        r->SetPivot(anchor);
        r->SetSizeDelta(size);
        r->SetAnchoredPosition(position);
        r->gameObject()->AddComponent<engine::Image>();
        auto* b = r->gameObject()->AddComponent<Button>();
        b->onClick.AddListener([clicks] { ++*clicks; });
        return b;
    }

    // Past the guide's start delay and the overlay's placement.
    void Settle() { h.Advance(1.6, 0.05); }
    // Taps a point whatever lies there, so the overlay may take it, and then runs two frames
    // before the caller looks at the result.
    void TapAt(Vector2 p) {
        UIAutomation::Tap(p);
        h.Frame();
        h.Frame();
    }
    // Returns whether the button could be reached when pressed. That is taken before the frames
    // run, because the guide may move on and cover the button during them.
    bool Press(Button* b) {
        const bool reachable = UIAutomation::Press(*b);
        h.Frame();
        h.Frame();
        return reachable;
    }
    // The pointer on show, when the overlay is open.
    const TutorialView::Pointer* Shown() const {
        // Before the first step there is no pointer or panel to look at, and that counts as not
        // shown.
        if (!view->currentPointer || !view->currentPointer->PointerPanel) return nullptr;
        // Uses activeInHierarchy, so a panel under a hidden parent is not taken as shown. The
        // result points into the view's own pointer and should be used at once.
        return view->currentPointer->PointerPanel->gameObject()->activeInHierarchy() ? &*view->currentPointer
                                                                                     : nullptr;
    }
    // The highlight must have the control's centre and size in screen coordinates, within 0.01,
    // and the control must still be pressable through the overlay.
    void ExpectPointerOn(Button* target, TutorialPointerType type) {
        const TutorialView::Pointer* p = Shown();
        // A failed assertion leaves this helper only; it protects the uses of p below, while the
        // calling test carries on.
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->PointerType, type);
        const Vector2 centre = UIAutomation::ScreenCenter(*RectTransform::Of(target->transform()));
        const engine::Rect frame = p->PointerImage->rectTransform()->screenRect();
        const engine::Rect control = RectTransform::Of(target->transform())->screenRect();
        EXPECT_NEAR(frame.center().x, centre.x, 0.01f);
        EXPECT_NEAR(frame.center().y, centre.y, 0.01f);
        EXPECT_NEAR(frame.width, control.width, 0.01f);
        EXPECT_NEAR(frame.height, control.height, 0.01f);
        EXPECT_TRUE(view->descriptionPanel->gameObject()->activeSelf());
        EXPECT_TRUE(UIAutomation::IsReachable(*target));
    }
    // The click blocker is checked as well, since one left active would go on swallowing taps
    // after the guide has gone.
    void ExpectClosed() {
        EXPECT_EQ(Shown(), nullptr);
        EXPECT_FALSE(view->descriptionPanel->gameObject()->activeSelf());
        EXPECT_FALSE(view->skipTutorialButton->gameObject()->activeSelf());
        EXPECT_FALSE(view->clickBlocker->activeSelf());
    }
};

TEST_F(ShowroomTutorialTest, FirstVisitPointsAtBuyThenExitAndIsNotShownAgain) {
    BuildShowroom();
    // Still inside the start delay, so nothing is on show yet.
    h.Advance(0.5, 0.05);
    EXPECT_EQ(Shown(), nullptr);
    Settle();
    EXPECT_EQ(guide->step(), Step::Buy);
    ExpectPointerOn(buy, TutorialPointerType::ShopBuy);
    EXPECT_EQ(view->descriptionText->text, guide->buyMessage);
    EXPECT_TRUE(view->skipTutorialButton->gameObject()->activeSelf());
    EXPECT_FALSE(UIAutomation::IsReachable(*other));  // dimmed

    // A real press on the highlighted button does two things: the button's own action runs and the
    // guide moves on.
    EXPECT_TRUE(Press(buy));
    EXPECT_EQ(buys, 1);
    EXPECT_EQ(guide->step(), Step::Exit);
    // Gives the pointer time to move to the next control before its position is checked.
    h.Advance(0.7, 0.05);
    ExpectPointerOn(exit, TutorialPointerType::ShopExit);
    // Buying is not enough to count as seen; the mark is stored after the exit has been pressed.
    EXPECT_FALSE(ShowroomTutorial::IsDone());

    EXPECT_TRUE(Press(exit));
    EXPECT_EQ(exits, 1);
    EXPECT_EQ(guide->step(), Step::Done);
    EXPECT_TRUE(ShowroomTutorial::IsDone());
    EXPECT_EQ(engine::Settings::GetInt("TutorialShopDone"), 1);
    ExpectClosed();
    EXPECT_TRUE(UIAutomation::IsReachable(*other));

    // The next launch, on the same data folder, finds the guide seen.
    h.Restart();
    // Builds a new screen and replaces the pointers of the earlier launch, while the click
    // counters keep their totals.
    BuildShowroom();
    // Well past the 1.6 seconds in which the guide came up on the first visit, so a late start
    // would be noticed.
    h.Advance(3.0, 0.05);
    EXPECT_EQ(guide->step(), Step::Done);
    EXPECT_EQ(Shown(), nullptr);
    EXPECT_TRUE(UIAutomation::IsReachable(*other));
}

TEST_F(ShowroomTutorialTest, TapOnTheDimmedAreaIsBlockedAndSaysSoWithoutMovingOn) {
    BuildShowroom();
    Settle();
    TapAt(UIAutomation::ScreenCenter(*RectTransform::Of(other->transform())));
    EXPECT_EQ(others, 0);
    EXPECT_EQ(buys, 0);
    EXPECT_EQ(guide->step(), Step::Buy);  // the guide does not skip its own step
    EXPECT_EQ(guide->blockedTaps(), 1);
    // The notice is added below the step's message after a blank line, so the player still sees
    // what to press.
    EXPECT_EQ(view->descriptionText->text, guide->buyMessage + "\n\n" + guide->blockedMessage);
    ExpectPointerOn(buy, TutorialPointerType::ShopBuy);
    EXPECT_TRUE(Press(buy));
    EXPECT_EQ(guide->step(), Step::Exit);
    h.Advance(0.7, 0.05);
    // The new step shows its own message alone, without the notice from the blocked tap.
    EXPECT_EQ(view->descriptionText->text, guide->exitMessage);
    TapAt({960, 540});
    EXPECT_EQ(guide->step(), Step::Exit);
    EXPECT_EQ(exits, 0);
    EXPECT_FALSE(ShowroomTutorial::IsDone());
}

TEST_F(ShowroomTutorialTest, TheHighlightFollowsTheControlWhenTheWindowChangesSize) {
    BuildShowroom();
    Settle();
    ExpectPointerOn(buy, TutorialPointerType::ShopBuy);
    engine::Screen::SetResolution(1280, 900);
    // One frame has to be enough: the highlight is placed anew from the control's rectangle, not
    // moved there over time.
    h.Frame();
    ExpectPointerOn(buy, TutorialPointerType::ShopBuy);
    engine::Screen::SetResolution(800, 600);
    h.Frame();
    ExpectPointerOn(buy, TutorialPointerType::ShopBuy);
}

TEST_F(ShowroomTutorialTest, TapsWhileThePointerMovesIntoPlaceAreSwallowed) {
    BuildShowroom();
    h.Advance(0.9, 0.05);  // the overlay opened a moment ago
    // Asserted so that the taps below are known to fall in the time when the pointer is still
    // moving.
    ASSERT_TRUE(view->clickBlocker->activeSelf());
    TapAt({960, 540});
    // Even a tap on the highlighted button itself must not count yet.
    TapAt(UIAutomation::ScreenCenter(*RectTransform::Of(buy->transform())));
    EXPECT_EQ(buys, 0);
    EXPECT_EQ(guide->step(), Step::Buy);
    h.Advance(0.7, 0.05);
    // Once the pointer is in place the blocker goes, and the step is still Buy, so the swallowed
    // taps were not kept and acted on later.
    EXPECT_FALSE(view->clickBlocker->activeSelf());
    EXPECT_EQ(guide->step(), Step::Buy);
}

TEST_F(ShowroomTutorialTest, SkipEndsTheGuideForGood) {
    BuildShowroom();
    Settle();
    EXPECT_TRUE(Press(view->skipTutorialButton.get()));
    EXPECT_EQ(guide->step(), Step::Done);
    EXPECT_TRUE(ShowroomTutorial::IsDone());
    ExpectClosed();
    // Longer than the start delay, so a guide that began again after being skipped would show.
    h.Advance(2.0, 0.05);
    EXPECT_EQ(Shown(), nullptr);
}

TEST_F(ShowroomTutorialTest, HiddenBuyButtonIsReachedThroughTheBrowseButton) {
    BuildShowroom(false, true);
    Settle();
    EXPECT_EQ(guide->step(), Step::Browse);
    ExpectPointerOn(next, TutorialPointerType::Default);
    // The press runs the listener that shows the buy button, which gives the guide's next step a
    // target.
    EXPECT_TRUE(Press(next));
    EXPECT_EQ(nexts, 1);
    EXPECT_EQ(guide->step(), Step::Buy);
    h.Advance(0.7, 0.05);
    ExpectPointerOn(buy, TutorialPointerType::ShopBuy);
}

// With neither a buy button on show nor a browse button to reach one, the guide starts at its last
// step instead of waiting.
TEST_F(ShowroomTutorialTest, HiddenBuyButtonWithoutBrowseGoesStraightToTheExit) {
    BuildShowroom(false, false);
    Settle();
    EXPECT_EQ(guide->step(), Step::Exit);
    ExpectPointerOn(exit, TutorialPointerType::ShopExit);
}

TEST_F(ShowroomTutorialTest, LeavingBeforeTheEndShowsTheGuideAgainNextTime) {
    BuildShowroom();
    Settle();
    EXPECT_EQ(guide->step(), Step::Buy);
    // Restarts in the middle of the Buy step, before anything was recorded as done, so the guide
    // begins from the first step again.
    h.Restart();
    BuildShowroom();
    Settle();
    EXPECT_EQ(guide->step(), Step::Buy);
    ExpectPointerOn(buy, TutorialPointerType::ShopBuy);
}

}  // namespace
