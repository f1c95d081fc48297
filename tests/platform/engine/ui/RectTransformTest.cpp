/*
 * Pins the numbers the UI layout produces: where anchors, pivots, offsets and parent resizes put a
 * rectangle, and how that follows the screen size. The fixture builds a canvas for each test and
 * hangs elements under its root; a test sets layout properties, then compares screenRect(), in
 * screen pixels with y running upwards, and rect(), in canvas units measured from the pivot.
 * Expected values take 1920 x 1080 as both the starting screen and the reference size. Several
 * tests then switch to 960 x 540, where the scale factor is 0.5: pixel results halve while
 * canvas-unit values stay put.
 */
#include <gtest/gtest.h>

#include "platform/engine.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/RectTransformUtility.h"
#include "platform/engine/ui/Screen.h"
#include "tests/support/Harness.h"

using namespace engine;

namespace {

// Absolute tolerance, in pixels or canvas units; wide enough for float rounding at coordinates
// near 1920, far too small to hide a one-pixel error.
constexpr float kEps = 1e-3f;

// Checks the four fields separately, so a failure names the one that is off, and goes on after a
// mismatch. Takes a corner plus a size, not two corners.
void ExpectRect(const Rect& r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.x, x, kEps);
    EXPECT_NEAR(r.y, y, kEps);
    EXPECT_NEAR(r.width, w, kEps);
    EXPECT_NEAR(r.height, h, kEps);
}

// googletest builds a new fixture object for each test, so elements never carry over from one test
// to the next. Tests count on starting at 1920 x 1080 even when an earlier one ended at 960 x 540.
class RectLayoutTest : public ::testing::Test {
protected:
    engine::testing::Harness h;
    Canvas* canvas = nullptr;
    RectTransform* root = nullptr;

    void SetUp() override { MakeCanvas(); }
    void MakeCanvas() {
        canvas = Canvas::Create("Canvas");
        root = canvas->rectTransform();
    }
    // A null parent means the canvas root. Tests that set neither anchors nor pivot rely on the
    // defaults: both at the centre, so anchored position (0, 0) is the middle of the parent.
    RectTransform* Child(const char* name, RectTransform* parent = nullptr) {
        return RectTransform::Create(name, parent ? parent : root);
    }
};

TEST_F(RectLayoutTest, RootCanvasCoversTheScreenInReferenceUnits) {
    struct Case {
        int w, h;
        float match, scale;
    };
    // Match 0 scales by width alone and 1 by height alone. For 1280 x 1080 the ratios are 0.667
    // and 1; a match of 0.5 gives their geometric mean, sqrt(0.667 * 1) = 0.816, not the
    // arithmetic mean 0.833.
    for (Case c : {Case{1920, 1080, 0, 1}, Case{960, 540, 0, 0.5f}, Case{3840, 2160, 1, 2},
                   Case{1280, 1080, 0, 1280.0f / 1920}, Case{1280, 1080, 1, 1},
                   Case{1280, 1080, 0.5f, std::sqrt(1280.0f / 1920)}}) {
        SCOPED_TRACE(::testing::Message() << c.w << "x" << c.h << " match " << c.match);
        Screen::SetResolution(c.w, c.h);
        canvas->SetMatchWidthOrHeight(c.match);
        EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-4f);
        ExpectRect(root->screenRect(), 0, 0, static_cast<float>(c.w), static_cast<float>(c.h));
        // Dividing by the scale turns pixels back into canvas units: 1280 / 0.667 is 1920 at match
        // 0, but 1280 at match 1. The tolerance is looser because the division enlarges the
        // rounding error.
        EXPECT_NEAR(root->rect().width, c.w / c.scale, 1e-2f);
    }
}

// With reference scaling this screen would have factor 0.5 and a root 1920 units wide; here the
// root is as wide as the screen has pixels.
TEST_F(RectLayoutTest, ConstantPixelSizeKeepsOneUnitPerPixel) {
    Screen::SetResolution(960, 540);
    canvas->SetScaleMode(Canvas::ScaleMode::ConstantPixelSize);
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 1.0f);
    EXPECT_NEAR(root->rect().width, 960, kEps);
}

TEST_F(RectLayoutTest, FixedSizeElementSitsAtItsAnchorPlusAnchoredPosition) {
    RectTransform* e = Child("e");
    e->SetAnchors({1, 1}, {1, 1});  // top-right corner
    e->SetPivot({1, 1});
    e->SetSizeDelta({200, 100});
    e->SetAnchoredPosition({-10, -20});
    // The anchor is the corner (1920, 1080), so the pivot lands on (1910, 1060). The pivot is the
    // element's own top-right corner, which puts its lower left at (1710, 960).
    ExpectRect(e->screenRect(), 1920 - 210, 1080 - 120, 200, 100);
    ExpectRect(e->rect(), -200, -100, 200, 100);
    // Offsets run from the anchors to the element's corners: min x is -10 - 200 = -210, and max y
    // equals the anchored y because the pivot lies on the top edge.
    EXPECT_NEAR(e->offsetMin().x, -210, kEps);
    EXPECT_NEAR(e->offsetMax().y, -20, kEps);

    // The same element on a half-size screen covers half the pixels at the same place.
    Screen::SetResolution(960, 540);
    ExpectRect(e->screenRect(), 960 - 105, 540 - 60, 100, 50);
    EXPECT_NEAR(e->anchoredPosition().x, -10, kEps);
}

TEST_F(RectLayoutTest, StretchedPanelShrinksFromTheTopByHeightAndPositionOffsets) {
    // What a panel that makes room for a top banner does: height offset -s, vertical
    // position offset -s/2, width offset unchanged.
    RectTransform* panel = Child("panel");
    // With the anchors on the parent's corners, sizeDelta is the difference from the parent's
    // size, so 0 means equally large and negative values shrink the panel.
    panel->Stretch();
    panel->SetSizeDelta({-40, 0});  // a width offset that must survive
    const float s = 118.25f;
    Vector2 sd = panel->sizeDelta();
    panel->SetSizeDelta({sd.x, -s});
    // The height offset alone would shrink the panel around its centre, leaving a gap of s/2 =
    // 59.125 at both top and bottom. Moving it down by s/2 closes the lower gap and leaves the
    // full 118.25 at the top.
    panel->SetAnchoredPosition({panel->anchoredPosition().x, -s * 0.5f});
    ExpectRect(panel->screenRect(), 20, 0, 1880, 1080 - s);

    Screen::SetResolution(960, 540);  // the layout holds in canvas units
    // The offset is in canvas units, so on the half-size screen the gap at the top takes 59.125
    // pixels.
    ExpectRect(panel->screenRect(), 10, 0, 940, 540 - s * 0.5f);
    EXPECT_NEAR(panel->rect().height, 1080 - s, kEps);
}

TEST_F(RectLayoutTest, BannerStripIsFullWidthBannerHighAtTheTop) {
    RectTransform* strip = Child("strip");
    // Both anchors lie on the parent's top edge and span its width. sizeDelta.x is therefore
    // relative to the parent's width, while sizeDelta.y is the plain height.
    strip->SetAnchors({0, 1}, {1, 1});
    strip->SetPivot({0.5f, 0});
    strip->SetSizeDelta({0, 50});
    const float size = 135.0f;
    strip->SetSizeDelta({strip->sizeDelta().x, size});
    // The pivot is on the strip's bottom edge, so -size puts that edge at 1080 - 135 = 945 and the
    // top edge exactly at 1080. Height and position have to change together, or the strip leaves
    // the screen or a gap opens.
    strip->SetAnchoredPosition({strip->anchoredPosition().x, -size});
    ExpectRect(strip->screenRect(), 0, 1080 - size, 1920, size);
}

TEST_F(RectLayoutTest, InsetAndSizeFromParentEdgePlacesAgainstThatEdge) {
    struct Case {
        RectTransform::Edge edge;
        float inset, size;
        Rect expected;  // screen rect on 1920 x 1080; the other axis stays 100 high/wide at centre
    };
    // The inset runs inwards from the named edge. Top: the upper side is at 1080 - 118.25 =
    // 961.75, and taking off the size 881.75 gives y = 80. Right: 1920 - 0 - 200 = 1720.
    const Case cases[] = {
        {RectTransform::Edge::Top, 118.25f, 1000 - 118.25f, {910, 80, 100, 1000 - 118.25f}},
        {RectTransform::Edge::Bottom, 10, 50, {910, 10, 100, 50}},
        {RectTransform::Edge::Left, 30, 300, {30, 490, 300, 100}},
        {RectTransform::Edge::Right, 0, 200, {1720, 490, 200, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.edge));
        RectTransform* e = Child("e");
        e->SetSizeDelta({100, 100});
        e->SetPivot({0.3f, 0.7f});  // the pivot must not matter
        e->SetInsetAndSizeFromParentEdge(c.edge, c.inset, c.size);
        // Centred on the other axis only when the pivot is: re-centre it for the check.
        if (c.edge == RectTransform::Edge::Top || c.edge == RectTransform::Edge::Bottom)
            e->SetAnchoredPosition({(0.3f - 0.5f) * 100, e->anchoredPosition().y});
        else
            e->SetAnchoredPosition({e->anchoredPosition().x, (0.7f - 0.5f) * 100});
        ExpectRect(e->screenRect(), c.expected.x, c.expected.y, c.expected.width, c.expected.height);
    }
}

TEST_F(RectLayoutTest, SizeWithCurrentAnchorsOnStretchedAndFixedAxes) {
    RectTransform* e = Child("e");
    e->SetAnchors({0.25f, 0.5f}, {0.75f, 0.5f});  // stretched horizontally over 960 units
    e->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 500);
    e->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, 80);
    // The requested size is absolute, so the stored delta subtracts the anchor span: 500 - 960 =
    // -460. Vertically the anchors coincide, the span is 0, and the delta would be the size
    // itself.
    EXPECT_NEAR(e->sizeDelta().x, 500 - 960, kEps);
    EXPECT_NEAR(e->rect().width, 500, kEps);
    EXPECT_NEAR(e->rect().height, 80, kEps);
}

TEST_F(RectLayoutTest, OffsetsMoveOneCornerOnly) {
    RectTransform* e = Child("e");
    // The arguments are left, bottom, right and top insets. The rectangle starts at (10, 20) and
    // loses 10 + 30 in width and 20 + 40 in height.
    e->Stretch(10, 20, 30, 40);
    ExpectRect(e->screenRect(), 10, 20, 1920 - 40, 1080 - 60);
    // The left side moves from 10 to 100 while the right side stays at 1890, so the width drops by
    // 90 to 1790. Changing position or size instead would move the opposite side too.
    e->SetOffsetMin({100, 20});
    ExpectRect(e->screenRect(), 100, 20, 1920 - 130, 1080 - 60);
    // The x value repeats the existing right inset of 30; only the top changes, rising from 1040
    // to 1080.
    e->SetOffsetMax({-30, 0});
    ExpectRect(e->screenRect(), 100, 20, 1920 - 130, 1060);
}

TEST_F(RectLayoutTest, ChildrenKeepAnchoredPositionsAndStretchWhenTheParentResizes) {
    RectTransform* panel = Child("panel");
    panel->SetSizeDelta({400, 200});
    RectTransform* corner = Child("corner", panel);
    corner->SetAnchors({0, 0}, {0, 0});
    corner->SetPivot({0, 0});
    corner->SetSizeDelta({20, 20});
    corner->SetAnchoredPosition({5, 5});
    RectTransform* fill = Child("fill", panel);
    fill->Stretch(10, 10, 10, 10);
    // A grandchild, so the panel's resize has to pass through the stretched element to reach it.
    RectTransform* inner = Child("inner", fill);
    inner->SetAnchors({1, 1}, {1, 1});
    inner->SetPivot({1, 1});
    inner->SetSizeDelta({10, 10});

    // The panel grows around its centre (960, 540), which moves its lower left to (560, 340). The
    // corner child follows at +5, the fill keeps its insets of 10, and the grandchild sits inside
    // the fill's upper right corner (1350, 730).
    panel->SetSizeDelta({800, 400});
    ExpectRect(panel->screenRect(), 560, 340, 800, 400);
    ExpectRect(corner->screenRect(), 565, 345, 20, 20);
    ExpectRect(fill->screenRect(), 570, 350, 780, 380);
    ExpectRect(inner->screenRect(), 1340, 720, 10, 10);

    // The anchored position stays (0, 0), so the lower left corner now lies on the parent's
    // centre.
    panel->SetPivot({0, 0});  // the rect moves around the fixed pivot point
    ExpectRect(panel->screenRect(), 960, 540, 800, 400);
    ExpectRect(corner->screenRect(), 965, 545, 20, 20);
}

TEST_F(RectLayoutTest, WorldWritesAndLayoutAgree) {
    RectTransform* e = Child("e");
    e->SetSizeDelta({100, 50});
    // A position write goes back into the anchored position, measured from the centre anchor: (300
    // - 960, 200 - 540) = (-660, -340). That stored value is what survives the resolution change
    // below.
    e->SetPosition({300, 200, 0});  // screen pixels
    EXPECT_NEAR(e->anchoredPosition().x, 300 - 960, kEps);
    EXPECT_NEAR(e->anchoredPosition().y, 200 - 540, kEps);
    Screen::SetResolution(960, 540);
    // The element keeps its anchored position in canvas units: its pixels halve.
    EXPECT_NEAR(e->position().x, 150, kEps);
    EXPECT_NEAR(e->position().y, 100, kEps);

    // The four checks fit the order lower left, upper left, upper right, lower right. On this
    // screen the 100 x 50 element covers 50 x 25 pixels, hence the half extents 25 and 12.5.
    auto c = e->GetWorldCorners();
    EXPECT_NEAR(c[0].x, 150 - 25, kEps);
    EXPECT_NEAR(c[1].y, 100 + 12.5f, kEps);
    EXPECT_NEAR(c[2].x, 150 + 25, kEps);
    EXPECT_NEAR(c[3].y, 100 - 12.5f, kEps);
}

TEST_F(RectLayoutTest, ScreenPointToLocalPointInRectangle) {
    RectTransform* e = Child("e");
    e->SetSizeDelta({200, 100});
    // The element's centre is now at pixel (1060, 540), and local points are measured from there
    // because the pivot is central.
    e->SetAnchoredPosition({100, 0});
    Vector2 local;
    ASSERT_TRUE(
        RectTransformUtility::ScreenPointToLocalPointInRectangle(*e, {1060 + 50, 540 - 25}, nullptr, local));
    EXPECT_NEAR(local.x, 50, kEps);
    EXPECT_NEAR(local.y, -25, kEps);
    // The right side is 100 pixels from the centre, so 99 is inside and 101 outside; the exact
    // border is not pinned.
    EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(*e, {1060 + 99, 540}));
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(*e, {1060 + 101, 540}));

    e->SetLocalEulerAngles({0, 0, 90});  // turned: local x now runs up the screen
    ASSERT_TRUE(
        RectTransformUtility::ScreenPointToLocalPointInRectangle(*e, {1060, 540 + 80}, nullptr, local));
    EXPECT_NEAR(local.x, 80, kEps);
    EXPECT_NEAR(local.y, 0, kEps);

    Screen::SetResolution(960, 540);  // local points are canvas units
    // The centre has moved to (530, 270). The point is 40 pixels above it, which the scale of 0.5
    // turns into 80 units.
    ASSERT_TRUE(
        RectTransformUtility::ScreenPointToLocalPointInRectangle(*e, {530, 270 + 40}, nullptr, local));
    EXPECT_NEAR(local.x, 80, kEps);
}

TEST_F(RectLayoutTest, WorldToCanvasPointRoundTrips) {
    Screen::SetResolution(960, 540);
    // Canvas points are measured from the canvas centre, here pixel (480, 270). The offset of
    // (100, -50) pixels divided by 0.5 gives (200, -100) units.
    Vector3 local = canvas->WorldToCanvasPoint({480 + 100, 270 - 50, 0});
    EXPECT_NEAR(local.x, 200, kEps);
    EXPECT_NEAR(local.y, -100, kEps);
    Vector3 back = canvas->CanvasToWorldPoint(local);
    EXPECT_NEAR(back.x, 580, kEps);
    EXPECT_NEAR(back.y, 220, kEps);
}

TEST_F(RectLayoutTest, InstantiatedElementKeepsItsLayout) {
    RectTransform* e = Child("e");
    e->SetAnchors({0, 0}, {1, 0});
    e->SetPivot({0.5f, 0});
    e->SetSizeDelta({-20, 60});
    e->SetAnchoredPosition({0, 15});
    SceneObject* copy = Instantiate(*e->gameObject(), root);
    // The copy must own a RectTransform and not just a plain transform; the assertion stops the
    // test before a null pointer is used.
    auto* rc = dynamic_cast<RectTransform*>(copy->transform());
    ASSERT_NE(rc, nullptr);
    // The width is the parent's 1920 less 20, centred, which leaves 10 on each side. A copy that
    // lost its anchors or pivot would land elsewhere.
    ExpectRect(rc->screenRect(), 10, 15, 1900, 60);
}

// The description-panel placement of the tutorial overlay, computed with these types: the
// panel goes to the anchor's world position, then moves diagonally towards the screen's
// centre by half its own size plus half the anchor's, scaled by screen / reference.
struct Placement {
    // Final rectangle in screen pixels, copied by value, so it stays valid for comparison after
    // the screen or the panel changes.
    Rect panel;
    // Direction the panel moved away from the anchor; false stands for up and right.
    bool down, left;
};
// Both elements need central pivots, because half sizes are added to positions. Anchor (1500, 800)
// with sizes 400 x 200 and 100 x 60: down by 100 + 30 to y 670, left by 200 + 50 to x 1250. The
// panel's upper right corner is then (1450, 770), the anchor's lower left.
Placement PlaceBeside(RectTransform& panel, const RectTransform& place) {
    panel.SetPosition(place.position());
    const float w = static_cast<float>(Screen::width()), hgt = static_cast<float>(Screen::height());
    const Vector3 at = panel.position();
    // The comparisons are strict, so an anchor exactly at the centre sends the panel up and to the
    // right, as the third case below expects.
    const Vector3 v = at.y > hgt / 2 ? Vector3::down() : Vector3::up();
    const Vector3 hd = at.x > w / 2 ? Vector3::left() : Vector3::right();
    // rect() gives canvas units and positions are pixels, so the half sizes need scaling. These
    // per-axis factors equal the canvas scale on the two 16:9 screens used here.
    const float sy = hgt / 1080.0f, sx = w / 1920.0f;
    panel.SetPosition(panel.position() + v * sy * (panel.rect().height / 2 + place.rect().height / 2));
    panel.SetPosition(panel.position() + hd * sx * (panel.rect().width / 2 + place.rect().width / 2));
    return {panel.screenRect(), v.y < 0, hd.x < 0};
}

TEST_F(RectLayoutTest, TutorialDescriptionPlacementOnTwoScreens) {
    RectTransform* place = Child("place");
    place->SetSizeDelta({100, 60});
    RectTransform* panel = Child("panel");
    panel->SetSizeDelta({400, 200});

    struct Case {
        Vector2 anchor;  // on 1920 x 1080
        bool down, left;
    };
    for (Case c :
         {Case{{1500, 800}, true, true}, Case{{400, 200}, false, false}, Case{{960, 540}, false, false}}) {
        SCOPED_TRACE(::testing::Message() << c.anchor.x << "," << c.anchor.y);
        // The previous case left the screen at 960 x 540, so the full size has to be restored
        // before positions are written in pixels.
        Screen::SetResolution(1920, 1080);
        place->SetPosition({c.anchor.x, c.anchor.y, 0});
        Placement big = PlaceBeside(*panel, *place);
        EXPECT_EQ(big.down, c.down);
        EXPECT_EQ(big.left, c.left);
        // Corner to corner with the anchor, on the side facing the centre.
        Rect pr = place->screenRect();
        EXPECT_NEAR(c.left ? big.panel.xMax() : big.panel.xMin(), c.left ? pr.xMin() : pr.xMax(), kEps);
        EXPECT_NEAR(c.down ? big.panel.yMax() : big.panel.yMin(), c.down ? pr.yMin() : pr.yMax(), kEps);

        Screen::SetResolution(960, 540);
        place->SetPosition({c.anchor.x / 2, c.anchor.y / 2, 0});
        Placement small = PlaceBeside(*panel, *place);
        EXPECT_EQ(small.down, c.down);
        EXPECT_EQ(small.left, c.left);
        // Half the screen with half the anchor position must give the same picture at half scale,
        // in position as well as size.
        ExpectRect(small.panel, big.panel.x / 2, big.panel.y / 2, big.panel.width / 2, big.panel.height / 2);
    }
}

}  // namespace
