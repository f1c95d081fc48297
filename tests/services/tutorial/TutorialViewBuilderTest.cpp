/*
 * Builds the tutorial overlay with the production builder and checks it in two conditions. Closed,
 * its parts exist but are hidden and it lets clicks through to the controls below. Open, it blocks
 * all taps for a short delay, then leaves only the target reachable, while taps on the mask or the
 * description count as taps on the overlay's own button. Taps go through UI automation, so the
 * real drawing order and raycasts decide what is hit.
 */
#include <gtest/gtest.h>

#include "platform/engine.h"
#include "platform/engine/World.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/ContentSizeFitter.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/UIAutomation.h"
#include "platform/engine/ui/UISystem.h"
#include "services/tutorial/TutorialView.h"
#include "services/tutorial/TutorialViewBuilder.h"
#include "tests/support/Harness.h"

using engine::Button;
using engine::RectTransform;
using engine::Vector2;
using Tarnwick::Tutorial::BuildTutorialView;
using Tarnwick::Tutorial::TutorialPointerType;
using Tarnwick::Tutorial::TutorialView;

namespace {

class TutorialViewBuilderTest : public ::testing::Test {
protected:
    engine::testing::Harness h;
    engine::Canvas* canvas = engine::Canvas::Create("Canvas");
    TutorialView* view = nullptr;

    // Makes a 300 x 120 button around a point. The Image gives it a graphic for raycasts to hit;
    // without one there would be nothing to tap.
    Button* Control(const char* name, Vector2 centre) {
        RectTransform* r = RectTransform::Create(name, canvas->transform());
        r->SetSizeDelta({300, 120});
        r->SetPosition({centre.x, centre.y, 0});
        r->gameObject()->AddComponent<engine::Image>();
        return r->gameObject()->AddComponent<Button>();
    }
    engine::UISystem& ui() { return engine::World::Get().GetSystem<engine::UISystem>(); }
};

TEST_F(TutorialViewBuilderTest, BuildsAHiddenOverlayAboveTheCanvasWithEveryPointerStyle) {
    view = BuildTutorialView(*canvas->rectTransform());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(TutorialView::Instance(), view);
    auto* own = view->gameObject()->GetComponent<engine::Canvas>();
    ASSERT_NE(own, nullptr);
    // Sorting of its own, with a higher order than the parent canvas, puts the overlay on top
    // whatever the order of siblings is.
    EXPECT_TRUE(own->overrideSorting);
    EXPECT_GT(own->sortingOrder, canvas->sortingOrder);

    // A fatal check, because the loop below indexes three records and must not run past a shorter
    // list.
    ASSERT_EQ(view->pointers.size(), 3u);
    const TutorialPointerType types[] = {TutorialPointerType::Default, TutorialPointerType::ShopBuy,
                                         TutorialPointerType::ShopExit};
    for (size_t i = 0; i < 3; ++i) {
        const TutorialView::Pointer& p = view->pointers[i];
        EXPECT_EQ(p.PointerType, types[i]);
        ASSERT_TRUE(p.PointerPanel && p.PointerImage && p.PlaceForDescription);
        EXPECT_FALSE(p.PointerPanel->gameObject()->activeSelf());
        EXPECT_FALSE(p.PointerImage->raycastTarget);  // the highlighted control stays reachable
        EXPECT_TRUE(p.PlaceForDescription->IsChildOf(*p.PointerImage->transform()));
    }
    ASSERT_TRUE(view->descriptionPanel && view->descriptionText && view->descriptionSizeFitter &&
                view->descriptionArrow && view->rippleTf && view->clickBlocker && view->skipTutorialButton &&
                view->gameTutorialSkipButton);
    EXPECT_FALSE(view->descriptionPanel->gameObject()->activeSelf());
    EXPECT_FALSE(view->descriptionArrow->gameObject()->activeSelf());
    EXPECT_FALSE(view->rippleTf->gameObject()->activeSelf());
    EXPECT_FALSE(view->clickBlocker->activeSelf());
    EXPECT_FALSE(view->skipTutorialButton->gameObject()->activeSelf());
    EXPECT_FALSE(view->gameTutorialSkipButton->gameObject()->activeSelf());

    // Closed, the overlay takes no clicks.
    Button* target = Control("Target", {500, 500});
    EXPECT_TRUE(engine::UIAutomation::IsReachable(*target));
}

TEST_F(TutorialViewBuilderTest, OpenOverlayDimsEverythingButTheTargetAndTapsReachTheOverlayButton) {
    Button* target = Control("Buy", {1500, 200});
    Button* other = Control("Other", {400, 800});
    view = BuildTutorialView(*canvas->rectTransform());
    int overlayTaps = 0, targetClicks = 0;
    view->gameObject()->GetComponent<Button>()->onClick.AddListener([&] { ++overlayTaps; });
    target->onClick.AddListener([&] { ++targetClicks; });

    view->Open(*view->gameObject()->GetComponent<engine::Canvas>(), *RectTransform::Of(target->transform()),
               TutorialPointerType::ShopBuy, {}, "Buy new rickshaws\nwith your cash here");
    // Tapped right after Open, while the blocker is still up. The 0.7 s that follow outlast the
    // opening delay, so a late effect of this tap would show in the counter as well.
    engine::UIAutomation::Tap({960, 540});  // swallowed by the click blocker
    h.Advance(0.7, 0.05);
    EXPECT_EQ(overlayTaps, 0);

    // Everywhere but the target, the topmost graphic is a mask image at 0.92 black.
    for (Vector2 p : {Vector2{400, 800}, Vector2{100, 100}, Vector2{1500, 500}, Vector2{1900, 200}}) {
        // The four points lie left, right and above the target, whose 300 x 120 area reaches from
        // 1350 to 1650 across and from 140 to 260 up. A gap between the mask images would let one
        // of them hit something else.
        engine::Graphic* hit = ui().Raycast(p);
        ASSERT_NE(hit, nullptr);
        EXPECT_EQ(hit->gameObject()->name, "Mask") << p.x << "," << p.y;
        EXPECT_FLOAT_EQ(hit->color.a, TutorialView::DEFAULT_POINTER_ALPHA);
        EXPECT_FLOAT_EQ(hit->color.r, 0.0f);
    }
    EXPECT_FALSE(engine::UIAutomation::IsReachable(*other));
    EXPECT_TRUE(engine::UIAutomation::IsReachable(*target));

    // The panel fits its two lines, sits up and left of the target, and is opaque.
    auto* panel = view->descriptionPanel.get();
    // The 48 is the panel's vertical padding around the text. The target at (1500, 200) is right
    // of and below the screen's centre, so the panel goes left and up.
    EXPECT_FLOAT_EQ(panel->rect().height, view->descriptionText->preferredHeight() + 48);
    EXPECT_LT(panel->position().x, 1500);
    EXPECT_GT(panel->position().y, 200);
    EXPECT_FLOAT_EQ(panel->gameObject()->GetComponent<engine::Image>()->color.a, 1.0f);
    EXPECT_EQ(ui().Raycast({panel->position().x, panel->position().y})->gameObject(), panel->gameObject());
    EXPECT_TRUE(view->rippleTf->gameObject()->activeSelf());

    // The frames after each tap let the click be delivered before the counters are read. The
    // target's click must not count as an overlay tap too.
    engine::UIAutomation::Press(*target);
    h.Frame();
    h.Frame();
    EXPECT_EQ(targetClicks, 1);
    EXPECT_EQ(overlayTaps, 0);
    // The panel has no button of its own in this check: a tap on it, like the next one on the
    // mask, ends at the overlay's button, which makes two.
    engine::UIAutomation::Tap({panel->position().x, panel->position().y});
    h.Frame();
    h.Frame();
    engine::UIAutomation::Tap({100, 100});
    h.Frame();
    h.Frame();
    EXPECT_EQ(overlayTaps, 2);

    view->Close();
    EXPECT_TRUE(engine::UIAutomation::IsReachable(*other));
}

}  // namespace
