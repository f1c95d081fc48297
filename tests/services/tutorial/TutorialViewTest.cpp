/*
 * Drives TutorialView on a small overlay built by hand, so that expected positions and colours can
 * be worked out from known sizes. A test sets the screen size if it needs one, calls Build, adds
 * targets with Target and then calls Open, which shows the pointer and the description in
 * transparent form and raises the click blocker. Settle runs past the 0.6 s delay, after which the
 * frame, panel, arrow and ripple are in place and the colours visible. Other tests interrupt this
 * course by reopening, closing or deactivating, or take away a record the view looks for.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

#include "platform/engine.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/ContentSizeFitter.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Screen.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/UIAutomation.h"
#include "services/tutorial/TutorialPointerNotFound.h"
#include "services/tutorial/TutorialView.h"
#include "tests/support/Harness.h"

using engine::Button;
using engine::Canvas;
using engine::Color;
using engine::Image;
using engine::RectTransform;
using engine::Vector2;
using engine::Vector3;
using Tarnwick::Tutorial::TutorialPointerNotFound;
using Tarnwick::Tutorial::TutorialPointerType;
using Tarnwick::Tutorial::TutorialView;

namespace {

// The mask's two states differ in all four channels, so a check can tell a hidden mask from one
// that only lost its alpha.
constexpr Color kMaskVisible{0, 0, 0, 0.92f};
constexpr Color kMaskHidden{1, 1, 1, 0};
// Matches neither mask state, so a repaint of an image that should be left alone shows up.
constexpr Color kKeep{0.2f, 0.4f, 0.6f, 1.0f};

// An overlay with known sizes: every target is 200 x 100 canvas units, the description anchor
// is stretched over the frame (so it takes the target's size), the panel is 400 x 100 and the
// arrow 40 x 20. Pointer records: Default (with a frame) and ShopBuy (with a frame); no
// ShopExit.
class TutorialViewTest : public ::testing::Test {
protected:
    engine::testing::Harness h;
    Canvas* canvas = nullptr;
    TutorialView* view = nullptr;
    struct PointerParts {
        RectTransform* panel;
        Image* frame;
        Image* mask;
        Image* sameName;  // a clickable image named like the frame
        Image* ignoresClicks;
        RectTransform* place;
    };
    // Indexed like the view's own records: 0 is Default and 1 is ShopBuy, the type that Open uses
    // unless told otherwise.
    PointerParts pointer[2]{};
    RectTransform* panel = nullptr;
    engine::Text* text = nullptr;
    RectTransform* arrow = nullptr;
    RectTransform* ripple = nullptr;
    engine::SceneObject* blocker = nullptr;

    void Build() {
        canvas = Canvas::Create("Canvas");
        RectTransform* root = RectTransform::Create("Overlay", canvas->transform());
        root->Stretch();
        // Kept inactive while the records and parts are filled in, and activated at the end of
        // Build, so the view never runs half wired.
        root->gameObject()->SetActive(false);
        view = root->gameObject()->AddComponent<TutorialView>();
        const TutorialPointerType types[2] = {TutorialPointerType::Default, TutorialPointerType::ShopBuy};
        for (int i = 0; i < 2; ++i) {
            PointerParts& p = pointer[i];
            p.panel = RectTransform::Create("PointerPanel", root);
            p.panel->Stretch();
            RectTransform* frame = RectTransform::Create("Frame", p.panel);
            // Deliberately unlike any target's size, so the 200 x 100 measured after opening can
            // only come from the view.
            frame->SetSizeDelta({10, 10});
            p.frame = frame->gameObject()->AddComponent<Image>();
            p.frame->color = kKeep;
            p.frame->raycastTarget = false;  // the highlighted control stays reachable
            // The mask covers everything right of the frame; the other two sit left of it.
            p.mask = Paint("Mask", frame, kKeep, true, {1, 0.5f}, {4000, 4000});
            // Shares the frame's name and takes clicks, which makes it the case that separates a
            // choice of mask images by name from one by click setting alone.
            p.sameName = Paint("Frame", frame, kKeep, true, {0, 0.5f}, {20, 20});
            p.ignoresClicks = Paint("Glow", frame, kKeep, false, {0, 0.5f}, {20, 20});
            p.place = RectTransform::Create("Place", frame);
            p.place->Stretch();
            p.panel->gameObject()->SetActive(false);
            view->pointers.push_back({types[i], p.panel, p.frame, p.place});
        }
        ripple = RectTransform::Create("Ripple", root);
        ripple->SetSizeDelta({50, 50});
        view->rippleTf = ripple;
        arrow = RectTransform::Create("Arrow", root);
        arrow->SetSizeDelta({40, 20});
        view->descriptionArrow = arrow;
        panel = RectTransform::Create("Panel", root);
        panel->SetSizeDelta({400, 100});
        panel->gameObject()->AddComponent<Image>();
        RectTransform* label = RectTransform::Create("Text", panel);
        label->Stretch();
        text = label->gameObject()->AddComponent<engine::Text>();
        text->raycastTarget = false;
        view->descriptionPanel = panel;
        view->descriptionText = text;
        // Created last, so it lies above the other parts of the overlay. Its clear colour makes it
        // invisible, but it still takes the clicks.
        RectTransform* block = RectTransform::Create("Blocker", root);
        block->Stretch();
        block->gameObject()->AddComponent<Image>()->color = Color::clear();
        block->gameObject()->SetActive(false);
        blocker = block->gameObject();
        view->clickBlocker = blocker;
        root->gameObject()->SetActive(true);
    }

    // An image hung outside one side of `parent` (anchor x 0: left of it, 1: right of it).
    static Image* Paint(const char* name, RectTransform* parent, Color c, bool clicks, Vector2 anchor,
                        Vector2 size) {
        // Both anchors lie on one point, so the size delta is the image's size. The pivot mirrors
        // the anchor: anchor x 1 gives pivot x 0, putting the left edge of the image on the
        // parent's right edge, and anchor x 0 gives pivot x 1 for the opposite side.
        RectTransform* r = RectTransform::Create(name, parent);
        r->SetAnchors(anchor, anchor);
        r->SetPivot({1.0f - anchor.x, 0.5f});
        r->SetSizeDelta(size);
        r->SetAnchoredPosition({0, 0});
        auto* image = r->gameObject()->AddComponent<Image>();
        image->color = c;
        image->raycastTarget = clicks;
        return image;
    }

    // A 200 x 100 button centred on the screen point; created under the canvas before the
    // overlay so that the overlay is drawn above it.
    Button* Target(Vector2 screen, const char* name = "Target") {
        RectTransform* r = RectTransform::Create(name, canvas->transform());
        r->SetSizeDelta({200, 100});
        r->SetPosition({screen.x, screen.y, 0});
        r->gameObject()->AddComponent<Image>();
        // Build has already run by now, so the button would otherwise be the last sibling and lie
        // above the overlay, out of reach of the blocker and the mask.
        r->SetAsFirstSibling();
        return r->gameObject()->AddComponent<Button>();
    }
    RectTransform* Rect(Button* b) { return RectTransform::Of(b->transform()); }

    // Needs Build first. The test canvas is passed as the target's canvas, and the default offset
    // of zero centres the frame on the target.
    void Open(Button* target, TutorialPointerType type = TutorialPointerType::ShopBuy, Vector2 offset = {},
              const std::string& msg = "Buy here") {
        view->Open(*canvas, *Rect(target), type, offset, msg);
    }
    // Past the 0.6 s delay, in real time.
    void Settle() { h.Advance(0.7, 0.05); }
};

// Compares x and y only, since the layout is flat, and allows a hundredth of a pixel for float
// error in the scaling.
void ExpectNear(Vector3 actual, Vector2 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 0.01f) << what;
    EXPECT_NEAR(actual.y, expected.y, 0.01f) << what;
}

void ExpectColor(Color actual, Color expected) {
    EXPECT_NEAR(actual.r, expected.r, 1e-6f);
    EXPECT_NEAR(actual.g, expected.g, 1e-6f);
    EXPECT_NEAR(actual.b, expected.b, 1e-6f);
    EXPECT_NEAR(actual.a, expected.a, 1e-6f);
}

// ---------------------------------------------------------------- placement

struct PlacementCase {
    const char* name;
    int screenW, screenH;
    Vector2 anchor;
    Vector2 panel;  // expected panel position, screen pixels
    Vector2 arrow;  // expected arrow position
};
// GoogleTest finds this by the argument's type, so it has to stay in the namespace of
// PlacementCase. Without it a failing case would be shown as raw bytes.
void PrintTo(const PlacementCase& c, std::ostream* os) {
    *os << c.name;
}

class TutorialViewPlacementTest : public TutorialViewTest,
                                  public ::testing::WithParamInterface<PlacementCase> {};

TEST_P(TutorialViewPlacementTest, PanelSitsDiagonallyTowardsTheCentreWithTheArrowAtItsInnerCorner) {
    const PlacementCase& c = GetParam();
    // Set before Build, so the canvas is created at the size under test.
    engine::Screen::SetResolution(c.screenW, c.screenH);
    Build();
    Button* target = Target(c.anchor);
    Open(target);
    Settle();

    ExpectNear(pointer[1].place->position(), c.anchor, "the anchor follows the frame onto the target");
    // The side depends on where the anchor lies from the screen's centre. An anchor exactly on the
    // centre counts as lower left: (960, 540) puts the panel at (1260, 640).
    ExpectNear(panel->position(), c.panel, "panel");
    ExpectNear(arrow->position(), c.arrow, "arrow");
    // The arrow's own up axis is what must point at the anchor. In the first case the way from
    // (1420, 760) to (1500, 800) is (80, 40), which normalizes to about (0.894, 0.447).
    const Vector3 toAnchor = (Vector3{c.anchor.x, c.anchor.y, 0} - arrow->position()).normalized();
    const Vector3 up = arrow->up();
    EXPECT_NEAR(up.x, toAnchor.x, 1e-4f);
    EXPECT_NEAR(up.y, toAnchor.y, 1e-4f);
    EXPECT_TRUE(panel->gameObject()->activeSelf());
    EXPECT_TRUE(arrow->gameObject()->activeSelf());
}

// Panel offsets from the anchor at 1920 x 1080: (panel 200 + place 100) across, (panel 50 +
// place 50) up or down; the arrow (panel 200 + arrow 20, panel 50 + arrow 10) back from the
// panel. At 960 x 540 every offset is half as long.
INSTANTIATE_TEST_SUITE_P(
    Screens, TutorialViewPlacementTest,
    ::testing::Values(
        PlacementCase{"UpperRightGoesDownLeft", 1920, 1080, {1500, 800}, {1200, 700}, {1420, 760}},
        PlacementCase{"LowerLeftGoesUpRight", 1920, 1080, {400, 200}, {700, 300}, {480, 240}},
        PlacementCase{"CentreGoesUpRight", 1920, 1080, {960, 540}, {1260, 640}, {1040, 580}},
        PlacementCase{"SmallUpperRight", 960, 540, {750, 400}, {600, 350}, {710, 380}},
        PlacementCase{"SmallLowerLeft", 960, 540, {200, 100}, {350, 150}, {240, 120}},
        PlacementCase{"SmallCentre", 960, 540, {480, 270}, {630, 320}, {520, 290}}),
    [](const auto& info) { return std::string(info.param.name); });

class TutorialViewShapeTest : public TutorialViewTest,
                              public ::testing::WithParamInterface<std::pair<int, int>> {};

// On a screen that is not 16:9 the canvas scales its units by one factor on both axes; offsets
// taken apart from the width and the height against 1920 x 1080 parted the arrow from the
// panel's corner and the panel from the anchor.
TEST_P(TutorialViewShapeTest, TheArrowStaysOnThePanelsCornerOnAnyScreenShape) {
    engine::Screen::SetResolution(GetParam().first, GetParam().second);
    Build();
    const float w = static_cast<float>(GetParam().first), hgt = static_cast<float>(GetParam().second);
    // A quarter of the way along both axes keeps the target in the lower left on each shape, so
    // the differences below are positive without exception.
    Button* target = Target({w * 0.25f, hgt * 0.25f});  // lower left: the panel goes up and right
    Open(target);
    Settle();
    // Taken from the canvas itself, so the expected distances hold however the factor is worked
    // out. The same factor has to serve both axes.
    const float s = canvas->scaleFactor();
    const Vector3 anchor = pointer[1].place->position();
    EXPECT_NEAR(panel->position().x - anchor.x, s * (200 + 100), 0.01f);
    EXPECT_NEAR(panel->position().y - anchor.y, s * (50 + 50), 0.01f);
    EXPECT_NEAR(panel->position().x - arrow->position().x, s * (200 + 20), 0.01f);
    EXPECT_NEAR(panel->position().y - arrow->position().y, s * (50 + 10), 0.01f);
}

// The shapes lie on both sides of 16:9, which is about 1.78: 1.25, 2.37, 0.56 for a portrait
// screen, and 1.33.
INSTANTIATE_TEST_SUITE_P(Shapes, TutorialViewShapeTest,
                         ::testing::Values(std::pair{1280, 1024}, std::pair{2560, 1080},
                                           std::pair{1080, 1920}, std::pair{1024, 768}));

TEST_F(TutorialViewTest, FrameTakesTheTargetsSizeAndPositionPlusTheOffset) {
    engine::Screen::SetResolution(960, 540);  // canvas units are two pixels each
    Build();
    Button* target = Target({300, 200});
    Open(target, TutorialPointerType::ShopBuy, {10, -20});
    Settle();
    RectTransform* frame = pointer[1].frame->rectTransform();
    // The rect is in canvas units, so it matches the target's 200 x 100 although the screen is
    // half the reference size.
    EXPECT_FLOAT_EQ(frame->rect().width, 200);
    EXPECT_FLOAT_EQ(frame->rect().height, 100);
    // The scale is 0.5 here, so the offset moves the frame by (5, -10) pixels: 300 + 5 = 305 and
    // 200 - 10 = 190. The ripple has to follow the shifted frame and not the target.
    ExpectNear(frame->position(), {305, 190}, "offset in canvas units");
    ExpectNear(ripple->position(), {305, 190}, "ripple on the frame");
}

// ---------------------------------------------------------------- opening

TEST_F(TutorialViewTest, ClickBlockerHoldsForExactlyTheRealTimeDelayAtTimeScaleZero) {
    Build();
    Button* target = Target({400, 300});
    Button* other = Target({1400, 700}, "Other");
    // With game time stopped, a delay counted in game time would never end and the blocker would
    // stay up for good.
    engine::Time::SetTimeScale(0);
    const float gameTime = engine::Time::time();
    Open(target);

    EXPECT_TRUE(blocker->activeSelf());
    EXPECT_FALSE(engine::UIAutomation::IsReachable(*target));
    // Small steps bracket the delay closely: still blocked at 0.59 s, free at 0.61 s.
    h.Advance(0.59, 0.01);
    EXPECT_TRUE(blocker->activeSelf());
    EXPECT_FALSE(engine::UIAutomation::IsReachable(*target));
    h.Advance(0.02, 0.01);
    EXPECT_FALSE(blocker->activeSelf());
    EXPECT_TRUE(engine::UIAutomation::IsReachable(*target));  // through the frame
    // The mask begins at the frame's right edge, x = 500, and is 4000 wide, so it covers the
    // button at x = 1400.
    EXPECT_FALSE(engine::UIAutomation::IsReachable(*other));  // under the mask
    EXPECT_EQ(engine::Time::time(), gameTime);
}

TEST_F(TutorialViewTest, MaskIsTransparentWhileOpeningAndBlackAtPointNineTwoWhenOpen) {
    Build();
    Button* target = Target({400, 300});
    Open(target);
    const PointerParts& p = pointer[1];
    EXPECT_TRUE(p.panel->gameObject()->activeSelf());
    EXPECT_FALSE(ripple->gameObject()->activeSelf());
    ExpectColor(p.mask->color, kMaskHidden);
    // The view also records the colour it last gave the masks, and the record has to change
    // together with the images.
    ExpectColor(view->pointerChildCurrentColor, kMaskHidden);

    Settle();
    ExpectColor(p.mask->color, kMaskVisible);
    ExpectColor(view->pointerChildCurrentColor, kMaskVisible);
    EXPECT_TRUE(ripple->gameObject()->activeSelf());
    // The frame, images named like it and images that ignore clicks keep their colour.
    ExpectColor(p.frame->color, kKeep);
    ExpectColor(p.sameName->color, kKeep);
    ExpectColor(p.ignoresClicks->color, kKeep);
}

TEST_F(TutorialViewTest, ChangedMaskColoursHaveTheirAlphaForced) {
    Build();
    // Both alphas are set to the wrong end on purpose. Only red, green and blue are taken from the
    // fields: the opening colour is forced to alpha 0 and the open colour to 0.92.
    view->pointerChildColor = {0.1f, 0.2f, 0.3f, 0.1f};
    view->pointerChildColorT = {0.5f, 0.5f, 0.5f, 1.0f};
    Open(Target({400, 300}));
    ExpectColor(pointer[1].mask->color, {0.5f, 0.5f, 0.5f, 0.0f});
    Settle();
    ExpectColor(pointer[1].mask->color, {0.1f, 0.2f, 0.3f, 0.92f});
}

TEST_F(TutorialViewTest, DescriptionIsTransparentUntilPlacedThenOpaque) {
    Build();
    Open(Target({400, 300}), TutorialPointerType::ShopBuy, {}, "Tap to buy");
    EXPECT_EQ(text->text, "Tap to buy");
    // The panel is active from the start and merely transparent, so its text and size are settled
    // before it is placed and shown.
    EXPECT_TRUE(panel->gameObject()->activeSelf());
    ExpectColor(panel->gameObject()->GetComponent<Image>()->color, {1, 1, 1, 0});
    ExpectColor(text->color, {1, 1, 1, 0});
    // At 0.5 s the placement is still to come; the further 0.2 s carry it past 0.6 s.
    h.Advance(0.5, 0.05);
    ExpectColor(text->color, {1, 1, 1, 0});
    h.Advance(0.2, 0.05);
    ExpectColor(panel->gameObject()->GetComponent<Image>()->color, {1, 1, 1, 1});
    ExpectColor(text->color, {1, 1, 1, 1});
}

TEST_F(TutorialViewTest, DescriptionFitterResizesThePanelAtOnce) {
    Build();
    auto* fitter = panel->gameObject()->AddComponent<engine::ContentSizeFitter>();
    fitter->horizontalFit = engine::ContentSizeFitter::FitMode::PreferredSize;
    fitter->verticalFit = engine::ContentSizeFitter::FitMode::PreferredSize;
    fitter->padding = {40, 20};
    view->descriptionSizeFitter = fitter;
    // Without overflow the text would wrap at the panel's 400 units and could not ask for the
    // greater width expected below.
    text->horizontalOverflow = engine::Text::HorizontalWrapMode::Overflow;
    text->fontSize = 30;

    Open(Target({400, 300}), TutorialPointerType::ShopBuy, {}, "A much longer description\non two lines");
    // No frame runs between Open and these checks. The size has to be right when Open returns, not
    // only after a later layout pass, because the placement is reckoned from the panel's size.
    EXPECT_FLOAT_EQ(panel->rect().width, text->preferredWidth() + 40);
    EXPECT_FLOAT_EQ(panel->rect().height, text->preferredHeight() + 20);
    EXPECT_GT(panel->rect().width, 400);
}

// ---------------------------------------------------------------- re-targeting and closing

TEST_F(TutorialViewTest, ReopeningHidesThePreviousPointerAndRestartsTheDelay) {
    Build();
    Button* first = Target({400, 300});
    Button* second = Target({1400, 700}, "Second");
    Open(first, TutorialPointerType::Default);
    h.Advance(0.3, 0.05);
    // The second open comes at 0.3 s, so its own delay ends at 0.9 s. The checks fall at 0.8 s,
    // when the first open's delay is long over, and at 1.0 s.
    Open(second, TutorialPointerType::ShopBuy);
    EXPECT_FALSE(pointer[0].panel->gameObject()->activeSelf());
    EXPECT_TRUE(pointer[1].panel->gameObject()->activeSelf());

    // The first open's placement would have ended the blocker at 0.6 s.
    h.Advance(0.5, 0.05);
    EXPECT_TRUE(blocker->activeSelf());
    h.Advance(0.2, 0.05);
    EXPECT_FALSE(blocker->activeSelf());
    ExpectNear(pointer[1].frame->rectTransform()->position(), {1400, 700}, "frame on the second target");
    EXPECT_TRUE(engine::UIAutomation::IsReachable(*second));
}

TEST_F(TutorialViewTest, CloseHidesEverythingAndDropsPendingPlacements) {
    Build();
    Open(Target({400, 300}));
    h.Advance(0.2, 0.05);
    view->Close();
    EXPECT_FALSE(blocker->activeSelf());
    EXPECT_FALSE(pointer[1].panel->gameObject()->activeSelf());
    EXPECT_FALSE(panel->gameObject()->activeSelf());
    EXPECT_FALSE(arrow->gameObject()->activeSelf());
    EXPECT_FALSE(ripple->gameObject()->activeSelf());
    // Runs past the moment at which the placement was due. Had it survived Close, the ripple would
    // come on and the mask and text would turn visible.
    Settle();
    EXPECT_FALSE(ripple->gameObject()->activeSelf());
    ExpectColor(pointer[1].mask->color, kMaskHidden);
    ExpectColor(text->color, {1, 1, 1, 0});
}

TEST_F(TutorialViewTest, DeactivatedOverlayLosesItsPlacements) {
    Build();
    Open(Target({400, 300}));
    view->gameObject()->SetActive(false);
    Settle();
    // Activating the overlay again does not resume the opening. The blocker stays up because the
    // placement that would have lowered it is gone; this takes a new Open or a Close.
    view->gameObject()->SetActive(true);
    Settle();
    EXPECT_TRUE(blocker->activeSelf());
    ExpectColor(pointer[1].mask->color, kMaskHidden);
}

// ---------------------------------------------------------------- missing records

TEST_F(TutorialViewTest, MissingPointerTypeRaisesTheNamedError) {
    Build();
    // Caught by hand instead of with EXPECT_THROW, because the message and the type carried by the
    // error are checked too.
    try {
        view->GetPointerByType(TutorialPointerType::ShopExit);
        FAIL() << "no error raised";
    } catch (const TutorialPointerNotFound& e) {
        EXPECT_STREQ(e.what(), "Not found tutorial pointer for type 'ShopExit'.");
        EXPECT_EQ(e.type(), TutorialPointerType::ShopExit);
    }
    // The search keeps its index and the record it last looked at in fields. A failed search ends
    // at the record count, 2, with the last record still held; a successful one stops at the
    // match, here 1.
    EXPECT_EQ(view->getPi, 2);
    EXPECT_EQ(view->getPointer.PointerType, TutorialPointerType::ShopBuy);
    EXPECT_EQ(view->GetPointerByType(TutorialPointerType::ShopBuy).PointerPanel, pointer[1].panel);
    EXPECT_EQ(view->getPi, 1);
}

TEST_F(TutorialViewTest, OpenWithAMissingTypeStopsAfterHidingThePreviousPointer) {
    Build();
    Open(Target({400, 300}), TutorialPointerType::ShopBuy, {}, "First");
    Settle();
    // Hides the panel first, so finding it active after the error proves that Open showed it
    // before looking up the pointer.
    view->ToggleDescription(false);
    EXPECT_THROW(Open(Target({1400, 700}, "Exit"), TutorialPointerType::ShopExit, {}, "Second"),
                 TutorialPointerNotFound);
    EXPECT_TRUE(panel->gameObject()->activeSelf());
    EXPECT_FALSE(pointer[1].panel->gameObject()->activeSelf());
    // The lookup fails before any new state is stored: the current pointer, the text and the
    // lowered blocker are those of the first open.
    ASSERT_TRUE(view->currentPointer.has_value());
    EXPECT_EQ(view->currentPointer->PointerType, TutorialPointerType::ShopBuy);
    EXPECT_EQ(text->text, "First");
    EXPECT_FALSE(blocker->activeSelf());
}

TEST_F(TutorialViewTest, RecordWithoutImageShowsItsPanelOnly) {
    Build();
    // Without an image there is no frame to move onto the target, so Open stops after showing the
    // panel: it raises no blocker, schedules no placement and remembers no target.
    view->pointers[1].PointerImage = nullptr;
    RectTransform* frame = pointer[1].frame->rectTransform();
    const Vector3 before = frame->position();
    Open(Target({1400, 700}));
    EXPECT_TRUE(pointer[1].panel->gameObject()->activeSelf());
    EXPECT_FALSE(blocker->activeSelf());
    Settle();
    EXPECT_EQ(frame->position(), before);
    EXPECT_FALSE(view->lastTargetTransform);
}

// ---------------------------------------------------------------- instance and toggles

TEST_F(TutorialViewTest, InstanceIsNoneWithoutAnOverlayAndFindsOneInTheScene) {
    EXPECT_EQ(TutorialView::Instance(), nullptr);
    Build();
    EXPECT_EQ(TutorialView::Instance(), view);
    Open(Target({400, 300}));

    // A second overlay registers itself when created; after it goes, the search finds the first.
    auto* second = engine::SceneObject::Create("Second")->AddComponent<TutorialView>();
    EXPECT_EQ(TutorialView::Instance(), second);
    engine::Destroy(second->gameObject());
    // Lets the destroyed overlay go before Instance is asked again.
    h.Frame();
    EXPECT_EQ(TutorialView::Instance(), view);
    // Registration hides the pointer in use and the ripple.
    EXPECT_FALSE(pointer[1].panel->gameObject()->activeSelf());
    EXPECT_FALSE(ripple->gameObject()->activeSelf());
}

TEST_F(TutorialViewTest, SkipButtonsShowAndHide) {
    Build();
    auto makeButton = [&](const char* name) {
        auto* b = RectTransform::Create(name, view->transform())->gameObject()->AddComponent<Button>();
        // Starts hidden, so only the toggle can make it active. The later checks show that each
        // toggle leaves the other button alone.
        b->gameObject()->SetActive(false);
        return b;
    };
    view->skipTutorialButton = makeButton("Skip");
    view->gameTutorialSkipButton = makeButton("GameSkip");
    view->ToggleSkipTutorialButton(true);
    EXPECT_TRUE(view->skipTutorialButton->gameObject()->activeSelf());
    EXPECT_FALSE(view->gameTutorialSkipButton->gameObject()->activeSelf());
    view->ToggleGameTutorialSkipButton(true);
    view->ToggleSkipTutorialButton(false);
    EXPECT_FALSE(view->skipTutorialButton->gameObject()->activeSelf());
    EXPECT_TRUE(view->gameTutorialSkipButton->gameObject()->activeSelf());
}

TEST_F(TutorialViewTest, RealtimeInvokeRunsOnceAfterRealTime) {
    Build();
    engine::Time::SetTimeScale(0);
    int runs = 0;
    // The coroutine runs on the view and is given its time in real seconds, so it fires although
    // the time scale is 0: not by 0.95 s, once by 1.05 s, and not again in the 2 s after that.
    view->StartCoroutine(TutorialView::RealtimeInvoke([&runs] { ++runs; }, 1.0f));
    h.Advance(0.95, 0.05);
    EXPECT_EQ(runs, 0);
    h.Advance(0.1, 0.05);
    EXPECT_EQ(runs, 1);
    h.Advance(2.0, 0.05);
    EXPECT_EQ(runs, 1);
}

}  // namespace
