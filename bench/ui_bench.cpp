// UI layout and pointer hit-test costs on a canvas of 500 elements.
#include <benchmark/benchmark.h>

#include "platform/engine.h"
#include "platform/engine/World.h"
#include "platform/engine/input/PointerEvent.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Screen.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/UIAutomation.h"
#include "platform/engine/ui/UISystem.h"
#include "tests/support/Harness.h"

using namespace engine;

namespace {

// 25 stretched rows of 10 buttons, each button with a label: 25 + 250 + 250 = 525 elements
// (500 graphics with their controls and labels, plus the rows).
struct Screenful {
    engine::testing::Harness h;
    Canvas* canvas = Canvas::Create("Canvas");
    Button* first = nullptr;
    int clicks = 0;

    Screenful() {
        for (int row = 0; row < 25; ++row) {
            RectTransform* r = RectTransform::Create("row", canvas->transform());
            r->SetAnchors({0, row / 25.0f}, {1, (row + 1) / 25.0f});
            r->SetSizeDelta({0, 0});
            for (int col = 0; col < 10; ++col) {
                RectTransform* b = RectTransform::Create("button", r);
                b->SetAnchors({col / 10.0f, 0}, {(col + 1) / 10.0f, 1});
                b->SetSizeDelta({-8, -4});
                b->gameObject()->AddComponent<Image>();
                auto* button = b->gameObject()->AddComponent<Button>();
                button->onClick.AddListener([this] { ++clicks; });
                if (!first) first = button;
                RectTransform* label = RectTransform::Create("label", b);
                label->Stretch(4, 2, 4, 2);
                label->gameObject()->AddComponent<Text>()->text = "Level";
            }
        }
        h.Frame();
    }
};

// The first button is the bottom-left one: the hierarchy's first child, so a top-down hit
// test has to look past every other element before it reaches it (the worst case).
Vector2 FirstCentre(Screenful& s) {
    return UIAutomation::ScreenCenter(*dynamic_cast<RectTransform*>(s.first->transform()));
}

void BM_Layout500(benchmark::State& state) {
    Screenful s;
    bool big = false;
    for (auto _ : state) {
        big = !big;
        // 16:9 against 4:3: the canvas changes width in its own units, so every element is
        // laid out again (between two 16:9 sizes only the canvas scale changes).
        Screen::SetResolution(big ? 1920 : 1440, 1080);
    }
}
BENCHMARK(BM_Layout500)->Unit(benchmark::kMicrosecond);

void BM_HitTest500(benchmark::State& state) {
    Screenful s;
    UISystem& ui = World::Get().GetSystem<UISystem>();
    Vector2 p = FirstCentre(s);
    for (auto _ : state) benchmark::DoNotOptimize(ui.ControlAt(p));
    if (ui.ControlAt(p) != s.first) state.SkipWithError("hit test missed the button");
}
BENCHMARK(BM_HitTest500)->Unit(benchmark::kMicrosecond);

// The figure to hold to 50 us: a full re-layout, then the hit test that finds the control
// under a click.
void BM_LayoutAndHitTest500(benchmark::State& state) {
    Screenful s;
    UISystem& ui = World::Get().GetSystem<UISystem>();
    bool big = false;
    for (auto _ : state) {
        big = !big;
        Screen::SetResolution(big ? 1920 : 1440, 1080);
        benchmark::DoNotOptimize(ui.ControlAt(FirstCentre(s)));
    }
    if (ui.ControlAt(FirstCentre(s)) != s.first) state.SkipWithError("hit test missed the button");
}
BENCHMARK(BM_LayoutAndHitTest500)->Unit(benchmark::kMicrosecond);

// A re-layout and a whole click: the press and the release each hit-test, then the button acts.
void BM_LayoutAndClick500(benchmark::State& state) {
    Screenful s;
    UISystem& ui = World::Get().GetSystem<UISystem>();
    bool big = false;
    for (auto _ : state) {
        big = !big;
        Screen::SetResolution(big ? 1920 : 1440, 1080);
        Vector2 p = FirstCentre(s);
        Selectable* down = ui.ControlAt(p);
        Selectable* up = ui.ControlAt(p);
        if (down == up && down)
            down->OnPointerClick(PointerEvent{PointerEvent::kMousePointerId, PointerEvent::Kind::Up, p});
    }
    if (s.clicks != static_cast<int>(state.iterations())) state.SkipWithError("a click was lost");
}
BENCHMARK(BM_LayoutAndClick500)->Unit(benchmark::kMicrosecond);

// The same click through Input and two whole frames (press, release), as a player's tap.
void BM_TapThroughFrames500(benchmark::State& state) {
    Screenful s;
    Vector2 p = FirstCentre(s);
    for (auto _ : state) {
        UIAutomation::Tap(p);
        World::Get().Frame(0.001);
        World::Get().Frame(0.001);
    }
    if (s.clicks != static_cast<int>(state.iterations())) state.SkipWithError("a click was lost");
}
BENCHMARK(BM_TapThroughFrames500)->Unit(benchmark::kMicrosecond);

// Baseline: the least any hit test can do, a containment check of 500 screen rectangles.
void BM_Baseline_PlainRectScan500(benchmark::State& state) {
    std::vector<Rect> rects;
    for (int i = 0; i < 500; ++i)
        rects.push_back({static_cast<float>(i % 10) * 192, static_cast<float>(i / 10) * 21, 180, 20});
    Vector2 p{90, 10};
    for (auto _ : state) {
        const Rect* hit = nullptr;
        for (auto it = rects.rbegin(); it != rects.rend(); ++it)
            if (it->Contains(p)) {
                hit = &*it;
                break;
            }
        benchmark::DoNotOptimize(hit);
    }
}
BENCHMARK(BM_Baseline_PlainRectScan500)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
