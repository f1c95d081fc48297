/*
 * Feeds made-up pointer and touch events to the UI and checks which control answers, from stacked
 * canvases to sliders and immediate-mode buttons. Fed events queue up and are consumed as frames
 * run: the first frame takes a press, or a press and its drag, and the next takes the release. One
 * tap is therefore followed by two frames, and its click shows after the second. PointerInputTest
 * supplies the canvas and the builders, SliderTest adds a slider on top, and Counter and GuiPanel
 * are targets that record what reached them.
 */
#include <gtest/gtest.h>

#include "platform/engine.h"
#include "platform/engine/World.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/GUI.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Screen.h"
#include "platform/engine/ui/Slider.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/UIAutomation.h"
#include "platform/engine/ui/UISystem.h"
#include "tests/support/Harness.h"

using namespace engine;

namespace {

// Listener target for the onClick tests. Click is bound as it is, while Select and ChangeLine get
// an argument stored with the listener. ChangeLine leaves clicks alone, so a button with both
// bound still counts one click.
class Counter : public Behaviour {
public:
    int clicks = 0;
    int last = -1;
    void Click() { ++clicks; }
    void Select(int i) {
        ++clicks;
        last = i;
    }
    std::string line;
    void ChangeLine(const std::string& direction) { line = direction; }
};

class PointerInputTest : public ::testing::Test {
protected:
    // Declared before canvas, because members are initialised in this order and the canvas is to
    // be created with the harness already in place.
    engine::testing::Harness h;
    Canvas* canvas = Canvas::Create("Canvas");

    // A 200 x 100 button whose centre is at the screen point.
    Button* MakeButton(const char* name, Vector2 centre, Transform* parent = nullptr, int* clicks = nullptr) {
        RectTransform* rt = RectTransform::Create(name, parent ? parent : canvas->transform());
        rt->SetSizeDelta({200, 100});
        rt->SetPosition({centre.x, centre.y, 0});
        rt->gameObject()->AddComponent<Image>();
        auto* b = rt->gameObject()->AddComponent<Button>();
        if (clicks) b->onClick.AddListener([clicks] { ++*clicks; });
        return b;
    }
    // Covers its whole parent. Among siblings the one made later is drawn above, so the moment of
    // the call decides what it blocks.
    Image* MakeBlocker(Transform* parent = nullptr) {
        RectTransform* rt = RectTransform::Create("blocker", parent ? parent : canvas->transform());
        rt->Stretch();
        auto* img = rt->gameObject()->AddComponent<Image>();
        img->color = Color::clear();  // invisible, still takes the pointer
        return img;
    }
    void TapAndSettle(Vector2 p) {
        UIAutomation::Tap(p);
        h.Frame();
        h.Frame();
    }
};

TEST_F(PointerInputTest, PressAndReleaseOverAButtonClicksOnceOnRelease) {
    int clicks = 0;
    Button* b = MakeButton("b", {500, 500}, nullptr, &clicks);
    UIAutomation::Tap({520, 480});
    h.Frame();  // press
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(b->currentSelectionState(), Selectable::SelectionState::Pressed);
    h.Frame();  // release
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(b->currentSelectionState(),
              Selectable::SelectionState::Highlighted);  // the mouse is still over it
    h.Frame();
    EXPECT_EQ(clicks, 1);

    TapAndSettle({800, 800});  // elsewhere
    EXPECT_EQ(clicks, 1);
}

TEST_F(PointerInputTest, ReleaseOverAnotherButtonClicksNeither) {
    int a = 0, c = 0;
    MakeButton("a", {300, 300}, nullptr, &a);
    MakeButton("c", {900, 300}, nullptr, &c);
    Input::FeedPointer({300, 300}, true);
    Input::FeedPointer({900, 300}, false);
    // The press lands in a, which spans x 200..400, and the release in c, which spans 800..1000; a
    // click needs both on the same control.
    h.Frame();
    h.Frame();
    EXPECT_EQ(a, 0);
    EXPECT_EQ(c, 0);
}

TEST_F(PointerInputTest, NonInteractableInactiveAndDisabledButtonsNeverAct) {
    int clicks = 0;
    Button* b = MakeButton("b", {500, 500}, nullptr, &clicks);

    b->interactable = false;
    TapAndSettle({500, 500});
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(b->currentSelectionState(), Selectable::SelectionState::Disabled);

    b->interactable = true;
    b->gameObject()->SetActive(false);
    TapAndSettle({500, 500});
    EXPECT_EQ(clicks, 0);

    b->gameObject()->SetActive(true);
    b->SetEnabled(false);
    TapAndSettle({500, 500});
    EXPECT_EQ(clicks, 0);

    b->SetEnabled(true);
    // Exactly one click here also shows that the taps made while the button was off were dropped,
    // not kept for later.
    TapAndSettle({500, 500});
    EXPECT_EQ(clicks, 1);
}

TEST_F(PointerInputTest, NonInteractableButtonSwallowsTheClickForTheOneBelow) {
    int below = 0, above = 0;
    Button* under = MakeButton("under", {500, 500}, nullptr, &below);
    Button* over = MakeButton("over", {500, 500}, nullptr, &above);
    (void)under;
    // over was made later and lies on top. Turning interactable off stops its action but it still
    // takes the pointer, unlike SetEnabled(false) further down.
    over->interactable = false;
    TapAndSettle({500, 500});
    EXPECT_EQ(below, 0);
    EXPECT_EQ(above, 0);
    // A disabled control is skipped: its graphic passes the press to the control above it.
    Button* parent = MakeButton("parent", {1500, 500}, nullptr, &below);
    Button* child = MakeButton("child", {1500, 500}, parent->transform(), &above);
    child->SetEnabled(false);
    TapAndSettle({1500, 500});
    EXPECT_EQ(above, 0);
    EXPECT_EQ(below, 1);
}

TEST_F(PointerInputTest, ClickBlockerSwallowsClicksExactlyWhileActive) {
    int clicks = 0;
    MakeButton("b", {500, 500}, nullptr, &clicks);
    Image* blocker = MakeBlocker();  // later sibling: drawn above

    TapAndSettle({500, 500});
    EXPECT_EQ(clicks, 0);

    blocker->gameObject()->SetActive(false);
    TapAndSettle({500, 500});
    EXPECT_EQ(clicks, 1);

    blocker->gameObject()->SetActive(true);
    TapAndSettle({500, 500});
    EXPECT_EQ(clicks, 1);

    blocker->raycastTarget = false;  // an overlay that ignores the pointer
    TapAndSettle({500, 500});
    EXPECT_EQ(clicks, 2);
}

TEST_F(PointerInputTest, HigherSortingOrderCanvasIsOnTop) {
    int clicks = 0;
    MakeButton("b", {500, 500}, nullptr, &clicks);
    Canvas* overlay = Canvas::Create("Overlay");
    Image* blocker = MakeBlocker(overlay->transform());
    (void)blocker;

    overlay->sortingOrder = -1;  // below the button's canvas
    TapAndSettle({500, 500});
    EXPECT_EQ(clicks, 1);

    overlay->sortingOrder = 5;
    TapAndSettle({500, 500});
    EXPECT_EQ(clicks, 1);
    // The topmost graphic is the blocker's, and no control sits above it in the hierarchy, so the
    // lookup ends with null rather than falling through to the button.
    EXPECT_EQ(World::Get().GetSystem<UISystem>().ControlAt({500, 500}), nullptr);
}

TEST_F(PointerInputTest, NestedCanvasWithItsOwnSortingRisesAboveLaterSiblings) {
    int clicks = 0;
    RectTransform* holder = RectTransform::Create("popup", canvas->transform());
    holder->Stretch();
    auto* nested = holder->gameObject()->AddComponent<Canvas>();
    MakeButton("b", {500, 500}, holder, &clicks);
    MakeBlocker();  // a later sibling of the nested canvas's object

    TapAndSettle({500, 500});
    EXPECT_EQ(clicks, 0);  // drawn inside the parent canvas: under the blocker
    EXPECT_FLOAT_EQ(nested->scaleFactor(), canvas->scaleFactor());

    // From here the nested canvas sorts by its own order, so sibling order no longer puts it under
    // the blocker.
    nested->overrideSorting = true;
    nested->sortingOrder = 10;
    TapAndSettle({500, 500});
    EXPECT_EQ(clicks, 1);
}

TEST_F(PointerInputTest, LabelOnAButtonPassesThePressToIt) {
    int clicks = 0;
    Button* b = MakeButton("b", {500, 500}, nullptr, &clicks);
    RectTransform* label = RectTransform::Create("label", b->transform());
    // The text fills the button and is drawn over it, so the tap meets the label first and has to
    // climb to its parent.
    label->Stretch();
    label->gameObject()->AddComponent<Text>()->text = "Play";
    TapAndSettle({500, 500});
    EXPECT_EQ(clicks, 1);
}

TEST_F(PointerInputTest, TouchesPressButtonsLikeTheMouse) {
    int clicks = 0;
    MakeButton("b", {500, 500}, nullptr, &clicks);
    Input::FeedTouch(3, TouchPhase::Began, {480, 490});
    // Began and Ended are fed together but taken one frame apart, so the touch still counts as one
    // after the first frame. The small move stays within the button, which is enough for a click.
    Input::FeedTouch(3, TouchPhase::Ended, {485, 495});
    h.Frame();
    EXPECT_EQ(Input::touchCount(), 1);
    h.Frame();
    EXPECT_EQ(clicks, 1);
}

TEST_F(PointerInputTest, PersistentListenerFollowsInstantiateAndSkipsDestroyedTargets) {
    Button* b = MakeButton("b", {500, 500});
    auto* counter = b->gameObject()->AddComponent<Counter>();
    b->onClick.AddPersistentListener(counter, &Counter::Select, 7);
    b->onClick.AddPersistentListener(counter, &Counter::ChangeLine, "left");
    // The copy's listeners point at the copy's own Counter: invoking its button changes
    // copyCounter and leaves the original at 0.
    SceneObject* copy = Instantiate(*b->gameObject(), canvas->transform());
    auto* copyCounter = copy->GetComponent<Counter>();
    copy->GetComponent<Button>()->onClick.Invoke();
    EXPECT_EQ(copyCounter->clicks, 1);
    EXPECT_EQ(copyCounter->last, 7);
    EXPECT_EQ(copyCounter->line, "left");
    EXPECT_EQ(counter->clicks, 0);

    b->onClick.RemoveAllListeners();  // runtime listeners only
    EXPECT_EQ(b->onClick.listenerCount(), 2);
    Destroy(counter);
    // Destruction is completed by this frame. The final Invoke has no expectation after it and
    // passes by returning normally.
    h.Frame();
    b->onClick.Invoke();  // the destroyed target is skipped
}

TEST_F(PointerInputTest, RuntimeListenersAddAndRemoveByObjectAndMethod) {
    Button* b = MakeButton("b", {500, 500});
    auto* counter = b->gameObject()->AddComponent<Counter>();
    b->onClick.AddListener({counter, &Counter::Click});
    b->onClick.AddListener({counter, &Counter::Click});
    // A listener is matched by object and method, and one call removes one entry, so of the two
    // equal ones added a single one remains.
    b->onClick.RemoveListener({counter, &Counter::Click});
    b->onClick.Invoke();
    EXPECT_EQ(counter->clicks, 1);
}

TEST_F(PointerInputTest, AutomationPressReportsWhetherTheButtonIsReachable) {
    int clicks = 0;
    Button* b = MakeButton("b", {500, 500}, nullptr, &clicks);
    EXPECT_TRUE(UIAutomation::Press(*b));
    h.Frame();
    h.Frame();
    EXPECT_EQ(clicks, 1);

    Image* blocker = MakeBlocker();
    EXPECT_FALSE(UIAutomation::IsReachable(*b));
    // Refused because the button's centre is covered; the two frames after it bring no click.
    EXPECT_FALSE(UIAutomation::Press(*b));
    h.Frame();
    h.Frame();
    EXPECT_EQ(clicks, 1);
    Destroy(blocker->gameObject());
    h.Frame();
    EXPECT_TRUE(UIAutomation::IsReachable(*b));

    // On a smaller screen the centre moves with the layout.
    Screen::SetResolution(960, 540);
    EXPECT_TRUE(UIAutomation::Press(*b));
    h.Frame();
    h.Frame();
    EXPECT_EQ(clicks, 2);
}

// Extends the canvas fixture with a slider 400 wide starting at x 760, so with the range 0..1 a
// pointer at x means the value (x - 760) / 400: 860 is 0.25 and 1060 is 0.75.
class SliderTest : public PointerInputTest {
protected:
    Slider* slider = nullptr;
    RectTransform* fill = nullptr;
    std::vector<float> changes;
    void SetUp() override {
        RectTransform* rt = RectTransform::Create("slider", canvas->transform());
        rt->SetSizeDelta({400, 40});
        rt->SetPosition({960, 540, 0});  // spans x 760..1160
        rt->gameObject()->AddComponent<Image>();
        fill = RectTransform::Create("fill", rt);
        fill->Stretch();
        fill->gameObject()->AddComponent<Image>()->raycastTarget = false;
        slider = rt->gameObject()->AddComponent<Slider>();
        slider->fillRect = fill;
        slider->onValueChanged.AddListener([this](float v) { changes.push_back(v); });
    }
};

TEST_F(SliderTest, ValueIsClampedAndNotifiesOnlyOnChange) {
    slider->SetValue(2.0f);
    EXPECT_FLOAT_EQ(slider->value(), 1.0f);
    slider->SetValue(1.0f);
    slider->SetValueWithoutNotify(0.25f);
    // One entry from three writes: 2 is clamped to 1 and reported, 1 is no change, and 0.25 is set
    // silently. The fill follows even the silent write, 0.25 * 400 = 100 wide.
    EXPECT_EQ(changes, (std::vector<float>{1.0f}));
    EXPECT_NEAR(fill->screenRect().width, 100, 1e-3f);

    slider->SetMaxValue(10);
    slider->SetWholeNumbers(true);
    slider->SetValue(3.4f);
    EXPECT_FLOAT_EQ(slider->value(), 3.0f);
    slider->SetMaxValue(2);  // re-clamps the value
    EXPECT_FLOAT_EQ(slider->value(), 2.0f);
}

TEST_F(SliderTest, PressingAndDraggingFollowsThePointer) {
    UIAutomation::Drag({860, 540}, {1060, 545});
    h.Frame();  // press at a quarter, then moves to three quarters
    // The first frame reports the press and the move separately, so the front entry is the value
    // at the press point.
    ASSERT_GE(changes.size(), 2u);
    EXPECT_NEAR(changes.front(), 0.25f, 1e-4f);
    EXPECT_NEAR(slider->value(), 0.75f, 1e-4f);
    h.Frame();  // release
    EXPECT_NEAR(fill->screenRect().width, 300, 1e-2f);

    // Without the button held, moving over the slider changes nothing.
    Input::FeedMousePosition({760, 540});
    // 760 is the slider's left end, so a hover taken for a drag would show as 0.
    h.Frame();
    EXPECT_NEAR(slider->value(), 0.75f, 1e-4f);

    // A press that starts off the slider does not drag it.
    UIAutomation::Drag({1500, 540}, {800, 540});
    // The path ends over the slider at 0.1, so an unchanged value shows that the press point
    // decides.
    h.Frame();
    h.Frame();
    EXPECT_NEAR(slider->value(), 0.75f, 1e-4f);

    // Dragging past the end clamps.
    UIAutomation::Drag({960, 540}, {1900, 540});
    h.Frame();
    h.Frame();
    EXPECT_FLOAT_EQ(slider->value(), 1.0f);
}

TEST_F(SliderTest, NonInteractableSliderIgnoresDrags) {
    slider->interactable = false;
    UIAutomation::Drag({860, 540}, {1060, 540});
    h.Frame();
    h.Frame();
    EXPECT_FLOAT_EQ(slider->value(), 0.0f);
    EXPECT_TRUE(changes.empty());
}

// GUI::Button draws the button and returns whether it was clicked in the same call, so the panel
// must issue it in each OnGUI pass for a click to be noticed.
class GuiPanel : public Behaviour {
public:
    int clicks = 0;
    void OnGUI() override {
        GUI::Label({10, 10, 200, 30}, "status");
        if (GUI::Button({10, 140, 130, 50}, "Show Banner")) ++clicks;
    }
};

TEST_F(PointerInputTest, ImmediateModeButtonAnswersClicksAndRecordsTheDrawList) {
    auto* panel = SceneObject::Create("panel")->AddComponent<GuiPanel>();
    h.Frame();
    // Commands are recorded in call order, label first, so index 1 is the button.
    ASSERT_EQ(GUI::drawList().size(), 2u);
    EXPECT_EQ(GUI::drawList()[1].kind, GUIDrawCommand::Kind::Button);
    EXPECT_EQ(GUI::drawList()[1].text, "Show Banner");

    // GUI space is top-left origin: (50, 160) is screen (50, 1080 - 160).
    UIAutomation::Tap(GUI::GUIToScreenPoint({50, 160}));
    h.Frame();
    EXPECT_EQ(panel->clicks, 0);
    EXPECT_TRUE(GUI::drawList()[1].pressed);
    h.Frame();
    EXPECT_EQ(panel->clicks, 1);
    h.Frame();
    EXPECT_EQ(panel->clicks, 1);

    // Press inside, release outside: no click, and the next tap works again.
    Input::FeedPointer(GUI::GUIToScreenPoint({50, 160}), true);
    Input::FeedPointer(GUI::GUIToScreenPoint({500, 500}), false);
    h.Frame();
    h.Frame();
    EXPECT_EQ(panel->clicks, 1);
    UIAutomation::Tap(GUI::GUIToScreenPoint({20, 150}));
    h.Frame();
    h.Frame();
    EXPECT_EQ(panel->clicks, 2);
}

}  // namespace
