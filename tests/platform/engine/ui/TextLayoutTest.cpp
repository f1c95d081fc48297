#include <gtest/gtest.h>

#include "platform/engine.h"
#include "platform/engine/World.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/ContentSizeFitter.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/UISystem.h"
#include "tests/support/Harness.h"

using namespace engine;

namespace {

TEST(TextModelTest, MeasuresByGlyphClass) {
    // 20 px: 'i' narrow 0.30 em, 'o' 0.58, 'W' wide 0.88, 'A' capital 0.68.
    EXPECT_FLOAT_EQ(Text::MeasureLine("i", 20), 6.0f);
    // Advances simply add up, with no kerning: 2 * 0.58 * 20 = 23.2.
    EXPECT_FLOAT_EQ(Text::MeasureLine("oo", 20), 2 * 11.6f);
    EXPECT_FLOAT_EQ(Text::MeasureLine("WA", 20), 17.6f + 13.6f);
    EXPECT_FLOAT_EQ(Text::MeasureLine("\xE2\x82\xB9", 20),
                    11.6f);  // one code point (rupee sign), not 3 bytes
    // The line height is 1.15 times the font size.
    EXPECT_FLOAT_EQ(Text::LineHeight(20), 23.0f);
}

TEST(TextModelTest, WrapsAtSpacesThenInsideLongWords) {
    struct Case {
        const char* text;
        float width;
        std::vector<std::string> lines;
    };
    const float o = 0.58f * 10;  // advance of 'o' at 10 px; a space is 0.38 em
    // Width 0 turns wrapping off, though a newline still breaks. At 5 advances (29) "oo oo"
    // measures 4 * 5.8 + 3.8 = 27 and fits; at 3 (17.4) even "oo o" needs 21.2, so the second word
    // moves down. A line exactly as wide as the limit still fits, as "ooo" at 17.4 shows.
    const Case cases[] = {
        {"oo oo", 0, {"oo oo"}},
        {"oo oo", 5 * o, {"oo oo"}},  // fits (space is narrower than 'o')
        {"oo oo", 3 * o, {"oo", "oo"}},
        {"oooooo", 2 * o, {"oo", "oo", "oo"}},
        {"ooo oo", 3 * o, {"ooo", "oo"}},    // the break falls on the space: it is dropped
        {"o oo oo", 4 * o, {"o oo", "oo"}},  // back to the last space of a longer line
        {"a\nbb", 0, {"a", "bb"}},
        {"oo oo\noo", 3 * o, {"oo", "oo", "oo"}},
        {"", 50, {""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Text::WrapLines(c.text, 10, c.width), c.lines);
    }
}

// Lines that the rectangle's height cannot hold are dropped, and the last line kept ends with
// the ellipsis, shortened so that the mark still fits inside the width.
TEST(TextModelTest, TruncatedTextEndsWithAnEllipsisInsideItsWidth) {
    engine::testing::Harness h;
    Canvas* canvas = Canvas::Create("Canvas");
    struct Case {
        const char* text;
        Vector2 size;
        Text::VerticalWrapMode mode;
        std::vector<std::string> drawn;
        bool cut;
    };
    const float o = 0.58f * 10, line = Text::LineHeight(10);
    const Case cases[] = {
        {"oo oo oo", {4 * o, 3 * line}, Text::VerticalWrapMode::Truncate, {"oo", "oo", "oo"}, false},
        {"oo oo oo", {4 * o, 2 * line}, Text::VerticalWrapMode::Truncate, {"oo", "oo"}, true},
        // "ooo" and the mark (0.9 em) need 2.64 em of the 2.32: the last letter goes.
        {"ooo ooo ooo", {4 * o, 2 * line}, Text::VerticalWrapMode::Truncate, {"ooo", "oo"}, true},
        {"oo oo oo", {4 * o, line}, Text::VerticalWrapMode::Truncate, {"oo"}, true},
        {"oo oo oo", {4 * o, line}, Text::VerticalWrapMode::Overflow, {"oo", "oo", "oo"}, false},
        {"oo oo oo",
         {4 * o, 0.5f * line},
         Text::VerticalWrapMode::Truncate,
         {"oo"},
         true},  // the first shows
        {"oo", {5 * o, line}, Text::VerticalWrapMode::Truncate, {"oo"}, false},
    };
    std::vector<std::string_view> lines;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " in " + std::to_string(c.size.x) + " x " +
                     std::to_string(c.size.y));
        RectTransform* rect = RectTransform::Create("label", canvas->transform());
        rect->SetSizeDelta(c.size);
        auto* text = rect->gameObject()->AddComponent<Text>();
        text->fontSize = 10;
        text->text = c.text;
        text->verticalOverflow = c.mode;
        EXPECT_EQ(text->DrawnLines(lines), c.cut);
        EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.end()), c.drawn);
        if (c.cut) {
            EXPECT_LE(Text::MeasureLine(lines.back(), 10) + Text::MeasureLine(Text::kEllipsis, 10), c.size.x);
        }
    }
    EXPECT_FLOAT_EQ(Text::MeasureLine(Text::kEllipsis, 10), Text::MeasureLine("...", 10));
}

// Members are initialised in declaration order, so the harness exists before Canvas::Create runs;
// swapping the two fields would break that.
class FitterTest : public ::testing::Test {
protected:
    engine::testing::Harness h;
    Canvas* canvas = Canvas::Create("Canvas");
};

TEST_F(FitterTest, FitsAPanelToItsTextImmediatelyAndEveryFrame) {
    RectTransform* panel = RectTransform::Create("description", canvas->transform());
    panel->gameObject()->AddComponent<Image>();
    RectTransform* label = RectTransform::Create("text", panel);
    // The insets add up to 20 across and 10 down, the same as the fitter's padding below. If the
    // two differed, the label would be narrower or wider than its text after fitting.
    label->Stretch(10, 5, 10, 5);
    auto* text = label->gameObject()->AddComponent<Text>();
    text->fontSize = 20;
    auto* fitter = panel->gameObject()->AddComponent<ContentSizeFitter>();
    fitter->horizontalFit = ContentSizeFitter::FitMode::PreferredSize;
    fitter->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    fitter->padding = {20, 10};

    text->text = "Tap here\nto drive";
    // Width goes before height, because the width can decide how many lines the text wraps into.
    fitter->SetLayoutHorizontal();
    fitter->SetLayoutVertical();
    const float width = Text::MeasureLine("Tap here", 20) + 20;
    EXPECT_NEAR(panel->rect().width, width, 1e-3f);
    // Two lines of 23 plus the vertical padding of 10 give 56.
    EXPECT_NEAR(panel->rect().height, 2 * Text::LineHeight(20) + 10, 1e-3f);
    EXPECT_EQ(text->lines().size(), 2u);  // the fitted width does not wrap the text again

    text->text = "Go";
    // No layout call this time: the frame alone must shrink the panel to one line, 23 + 10 = 33
    // high.
    h.Frame();  // the UI fits before drawing
    EXPECT_NEAR(panel->rect().width, Text::MeasureLine("Go", 20) + 20, 1e-3f);
    EXPECT_NEAR(panel->rect().height, Text::LineHeight(20) + 10, 1e-3f);
}

TEST_F(FitterTest, UnconstrainedAxisIsLeftAlone) {
    RectTransform* rt = RectTransform::Create("label", canvas->transform());
    rt->SetSizeDelta({300, 77});
    auto* text = rt->gameObject()->AddComponent<Text>();
    text->text = "Cash: 1000";
    auto* fitter = rt->gameObject()->AddComponent<ContentSizeFitter>();
    // Only the horizontal mode is set, so the default vertical mode must keep the height of 77.
    // The fitter sits on the text's own object here and adds no padding.
    fitter->horizontalFit = ContentSizeFitter::FitMode::PreferredSize;
    h.Frame();
    EXPECT_NEAR(rt->rect().width, text->preferredWidth(), 1e-3f);
    EXPECT_NEAR(rt->rect().height, 77, 1e-3f);
}

TEST(ImageTest, FillAmountIsClampedOnWrite) {
    engine::testing::Harness h;
    auto* img = RectTransform::Create("bar")->gameObject()->AddComponent<Image>();
    EXPECT_FLOAT_EQ(img->fillAmount(), 1.0f);
    img->SetFillAmount(0);
    // 105 steps of 0.009 give 0.945, just under 0.95; the next one reaches 0.954. This also shows
    // that small steps accumulate without being rounded away.
    for (int i = 0; i < 105; ++i) img->SetFillAmount(img->fillAmount() + 0.009f);
    EXPECT_LT(img->fillAmount(), 0.95f);
    img->SetFillAmount(img->fillAmount() + 0.009f);  // the loading bar's 106th step
    EXPECT_GE(img->fillAmount(), 0.95f);
    // Another 0.9 would go well past 1, so the value has to stop at the upper bound.
    for (int i = 0; i < 100; ++i) img->SetFillAmount(img->fillAmount() + 0.009f);
    EXPECT_FLOAT_EQ(img->fillAmount(), 1.0f);
    img->SetFillAmount(-3);
    EXPECT_FLOAT_EQ(img->fillAmount(), 0.0f);
    // NaN compares false with both bounds, so a clamp made of plain comparisons could let it
    // through; the amount must still read 0 afterwards.
    img->SetFillAmount(NAN);
    EXPECT_FLOAT_EQ(img->fillAmount(), 0.0f);
}

TEST(DrawListTest, GraphicsComeBackToFrontWithStateTints) {
    engine::testing::Harness h;
    Canvas* back = Canvas::Create("Back");
    Canvas* front = Canvas::Create("Front");
    // The higher order puts this canvas last in the list, although its image is created before the
    // graphics of the other canvas.
    front->sortingOrder = 2;
    auto* top = RectTransform::Create("top", front->transform())->gameObject()->AddComponent<Image>();
    RectTransform* panel = RectTransform::Create("panel", back->transform());
    auto* panelImage = panel->gameObject()->AddComponent<Image>();
    auto* hidden = RectTransform::Create("hidden", panel)->gameObject()->AddComponent<Image>();
    // Two separate ways to drop out of the list: an inactive object here, and a disabled component
    // on an active object further down.
    hidden->gameObject()->SetActive(false);
    RectTransform* label = RectTransform::Create("label", panel);
    auto* text = label->gameObject()->AddComponent<Text>();
    auto* disabled = RectTransform::Create("off", panel)->gameObject()->AddComponent<Image>();
    disabled->SetEnabled(false);
    auto* button = panel->gameObject()->AddComponent<Button>();
    button->interactable = false;

    auto items = World::Get().GetSystem<UISystem>().BuildDrawList();
    // Asserted before indexing. The three entries are the panel, then its child label, then the
    // front canvas: parents come before children, and canvases follow their sorting order.
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].graphic, panelImage);
    EXPECT_EQ(items[1].graphic, text);
    EXPECT_EQ(items[2].graphic, top);
    // The button tints the image on its own object; the label below it keeps plain white.
    EXPECT_EQ(items[0].tint, button->colors.disabledColor);
    EXPECT_EQ(items[1].tint, Color::white());
    // Corner 2 is on the right side: a default width of 100 around the screen centre 960 gives
    // 1010.
    EXPECT_NEAR(items[0].corners[2].x, 960 + 50, 1e-3f);
}

// Best fit draws smaller only what would spill: a line wider than the rectangle or more lines
// than its height holds, never below the minimum; text that fits keeps its size.
TEST(TextModelTest, BestFitShrinksWhatWouldSpillAndKeepsWhatFits) {
    engine::testing::Harness h;
    struct Case {
        const char* text;
        bool bestFit;
        int minSize;
        int drawn;
    };
    // At 20 px an 'o' is 11.6 wide and a line 23 high; the box is 100 x 40.
    const Case cases[] = {
        {"oo", true, 10, 20},
        {"oooooooooooooooo", false, 10, 20},  // 185.6 wide: spills, as asked
        {"oooooooooooooooo", true, 10, 10},   // 20 x 100 / 185.6
        {"oooooooooooooooo", true, 14, 14},   // not below the minimum
        {"oo\noo", true, 10, 17},             // two lines, 46 high: 20 x 40 / 46
        {"oooooooo\no", true, 10, 17},        // the wider of its lines counts (92.8 fits)
    };
    for (const Case& c : cases) {
        RectTransform* r = RectTransform::Create("Label", nullptr);
        r->SetSizeDelta({100, 40});
        auto* t = r->gameObject()->AddComponent<Text>();
        t->text = c.text;
        t->fontSize = 20;
        t->horizontalOverflow = Text::HorizontalWrapMode::Overflow;
        t->resizeTextForBestFit = c.bestFit;
        t->resizeTextMinSize = c.minSize;
        EXPECT_EQ(t->drawnFontSize(), c.drawn) << c.text << (c.bestFit ? " best fit" : "");
    }
}

}  // namespace
