/*
 * Builds the whole screen of an endless run in one pass and returns a struct of pointers to the
 * parts that the game drives. Small local helpers wrap the shared kit with this screen's defaults;
 * Build then creates the gauges, controls, notices and panels under one canvas, adds the keyboard
 * and touch handling, and finally binds the clicks to the runner and the controller. Creation
 * order counts, because later siblings draw over earlier ones. The listeners hold the addresses of
 * both arguments, so these must outlive any click.
 */
#include "content/endless/EndlessHud.h"

#include <string>

#include "content/common/KeyShortcut.h"
#include "content/common/TouchControls.h"
#include "content/common/UiControls.h"
#include "content/common/UiKit.h"
#include "content/endless/HideAfterDelay.h"
#include "game/endless/DestroyBravo.h"
#include "game/endless/EndlessNames.h"
#include "game/endless/RunSummary.h"
#include "game/endless/myGameController.h"
#include "game/endless/myPlayerMoves.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"

using namespace engine;

namespace content::endless {

namespace {

const Color kPanelShade{0.0f, 0.0f, 0.0f, 0.65f};
// Its alpha is under the 0.99 that the shared MakeButton asks for before it casts a drop shadow,
// so buttons with this default face have none.
const Color kButtonFace{0.1f, 0.1f, 0.12f, 0.55f};
const Color kLabel = Color::white();

// The shared kit's pieces; HUD labels never wrap, and HUD buttons are translucent by default.
using content::ui::Fill;
using content::ui::Paint;
using content::ui::Place;

Text* Label(RectTransform* r, const std::string& text, int size, Color color = kLabel,
            TextAnchor alignment = TextAnchor::MiddleCenter) {
    Text* t = content::ui::Label(r, text, size, color, alignment);
    t->horizontalOverflow = Text::HorizontalWrapMode::Overflow;
    return t;
}

Button* MakeButton(const std::string& name, Transform* parent, Vector2 anchor, Vector2 position, Vector2 size,
                   const std::string& caption, int fontSize, Color face = kButtonFace) {
    return content::ui::MakeButton(name, parent, anchor, position, size, caption, fontSize, face);
}

// A bar: a dark track, the fill image (the level itself) and a caption.
Image* Bar(const std::string& name, Transform* parent, Vector2 position, const std::string& caption,
           Color color, float level) {
    RectTransform* track = Place(name + "Bar", parent, {0, 1}, position, {460, 44});
    Paint(track, Color{0, 0, 0, 0.5f}, false);
    RectTransform* fillRect = Fill(name, track);
    // Replaces the zero inset that Fill gave, leaving a 4-unit border of track: 452 x 36 inside
    // 460 x 44. The caption is made after the fill, so it stays readable on top at every level.
    fillRect->Stretch(4, 4, 4, 4);
    Image* fill = Paint(fillRect, color, false);
    fill->type = Image::Type::Filled;
    fill->fillMethod = Image::FillMethod::Horizontal;
    fill->SetFillAmount(level);
    Label(Fill("Caption", track), caption, 26);
    return fill;
}

// A notice that the run shows and that hides itself after two seconds.
SceneObject* Notice(const std::string& name, Transform* parent, const std::string& text, Color color) {
    RectTransform* r = Place(name, parent, {0.5f, 0.5f}, {0, 180}, {1200, 120}, false);
    Label(r, text, 64, color);
    // The object is still inactive here, so the delay is in place before the first showing starts
    // the timer.
    r->gameObject()->AddComponent<HideAfterDelay>()->seconds = 2.0f;
    return r->gameObject();
}

SceneObject* Panel(const std::string& name, Transform* parent, const std::string& title) {
    RectTransform* r = Fill(name, parent, false);
    Paint(r, kPanelShade);  // blocks the controls under it
    Label(Place("Title", r, {0.5f, 0.5f}, {0, 160}, {1200, 140}), title, 96);
    return r->gameObject();
}

}  // namespace

EndlessHud EndlessHud::Build(myPlayerMoves& runner, myGameController& controller) {
    EndlessHud hud;
    Canvas* canvas = content::ui::MakeCanvas("HUD");
    Transform* root = canvas->rectTransform();

    // A crash reddens the screen's edges for a moment, with the camera's shake; the road ahead
    // stays in view.
    RectTransform* crash = Fill("CrashImage", root, false);
    // IconImage keeps the aspect by default, which would leave parts of a wide screen uncovered;
    // the overlay has to stretch to all four edges. It is not a raycast target, so the controls
    // stay usable during a crash.
    content::ui::IconImage(crash, content::ui::icons::Icon::Vignette)->preserveAspect = false;
    hud.crashImage = crash->gameObject();

    hud.fuel = Bar("Fuel", root, {40, -40}, "FUEL", Color{1.0f, 0.55f, 0.05f}, 1.0f);
    hud.boost = Bar("Boost", root, {40, -100}, "BOOST", Color{0.1f, 0.6f, 1.0f}, 0.3f);
    RectTransform* distanceBox = Place("DistanceBox", root, {0, 1}, {40, -160}, {260, 60});
    Paint(distanceBox, Color{0, 0, 0, 0.5f}, false);
    hud.distance = Label(Place("DistanceCounter", distanceBox, {0, 0.5f}, {16, 0}, {230, 56}), "0 m", 40,
                         kLabel, TextAnchor::MiddleLeft);

    RectTransform* cashBox = Place("CashBox", root, {1, 1}, {-40, -40}, {360, 70});
    Paint(cashBox, Color{0, 0, 0, 0.5f}, false);
    RectTransform* coinIcon = Place("CoinIcon", cashBox, {0, 0.5f}, {12, 0}, {46, 46});
    content::ui::IconImage(coinIcon, content::ui::icons::Icon::Coin);
    // The text spans 64 to 344 of the 360-unit box and the icon 12 to 58, so even a full-width
    // amount stays 6 units clear of the coin.
    RectTransform* cashText = Place("Cash", cashBox, {1, 0.5f}, {-16, 0}, {280, 60});
    hud.cash = Label(cashText, "0", 44, Color{1.0f, 0.9f, 0.4f}, TextAnchor::MiddleRight);

    // The cash box reaches 400 units in from the right edge, so this offset puts the heart 20
    // units to its left.
    RectTransform* heart = Place("Heart", root, {1, 1}, {-420, -40}, {90, 70}, false);
    Label(heart, "\u2665", 72, Color{0.95f, 0.15f, 0.25f});
    hud.heart = heart->gameObject();

    hud.pause = MakeButton(EndlessNames::kPauseButton, root, {1, 1}, {-40, -130}, {110, 110}, "II", 54);
    // The icon takes the place of the "II" caption, whose text is emptied.
    content::ui::AddIcon(hud.pause, content::ui::icons::Icon::Pause, false);
    hud.left = MakeButton("Left", root, {0, 0}, {40, 40}, {260, 260}, "\u25c0", 120);
    // Left ends at 40 + 260 = 300, so starting at 330 leaves a gap of 30; jump and boost mirror
    // these numbers from the right edge.
    hud.right = MakeButton("Right", root, {0, 0}, {330, 40}, {260, 260}, "\u25b6", 120);
    hud.jump =
        MakeButton("Jump", root, {1, 0}, {-40, 40}, {260, 260}, "JUMP", 54, Color{0.1f, 0.45f, 0.15f, 0.7f});
    hud.boostButton = MakeButton("BoostButton", root, {1, 0}, {-330, 40}, {260, 260}, "BOOST", 54,
                                 Color{0.1f, 0.3f, 0.7f, 0.7f});

    hud.text1 = Notice("Text1", root, "FREE RESUME UNLOCKED!", Color{0.4f, 1.0f, 0.4f});
    hud.text2 = Notice("Text2", root, "FREE RESUME USED!", Color{1.0f, 0.85f, 0.3f});

    const char* rewards[] = {"BRAVO!", "GREAT!", "SUPER!", "AWESOME!", "RESCUED ALL!"};
    // The position in hud.bravo follows the rewards array, so reordering the texts changes what
    // each index shows. The bound 5 must match the array's length. All of them start hidden.
    for (int k = 0; k < 5; ++k) {
        RectTransform* r =
            Place("Bravo" + std::to_string(k), root, {0.5f, 0.5f}, {0, 300}, {1000, 140}, false);
        Label(r, rewards[k], 88, Color{1.0f, 0.85f, 0.1f});
        r->gameObject()->AddComponent<DestroyBravo>();
        hud.bravo.push_back(r->gameObject());
    }

    // Made after the steering and pause controls so that its shade covers them and takes their
    // presses.
    hud.pausePanel = Panel("PausePanel", root, "PAUSED");
    hud.resume = MakeButton("Resume", hud.pausePanel->transform(), {0.5f, 0.5f}, {-220, -60}, {380, 130},
                            "RESUME", 52, content::ui::palette::kAccept);
    hud.pauseHome = MakeButton(EndlessNames::kHomeButton, hud.pausePanel->transform(), {0.5f, 0.5f},
                               {220, -60}, {380, 130}, "HOME", 52, content::ui::palette::kButtonDark);

    // The end of a run: a solid card, so its summary and buttons read against any road.
    hud.failPanel = Fill("FailPanel", root, false)->gameObject();
    // The cast holds because Fill created this object with a RectTransform as its transform.
    Paint(static_cast<RectTransform*>(hud.failPanel->transform()), kPanelShade);
    RectTransform* card = Place("Card", hud.failPanel->transform(), {0.5f, 0.5f}, {0, 0}, {1100, 640});
    content::ui::Frame(card, content::ui::palette::kCard);
    Label(Place("Title", card, {0.5f, 1}, {0, -30}, {1000, 120}), "OUT OF FUEL", 90,
          Color{1.0f, 0.55f, 0.2f});
    // Sits on the canvas root, not on the fail panel, which starts inactive.
    auto* summary = root->gameObject()->AddComponent<RunSummary>();
    summary->panel = hud.failPanel;
    summary->runner = runner.transform();
    // Rows are measured down from the card's top: title 30 to 150, coins 170 to 240, distance 250
    // to 320, best 330 to 400. The buttons fill 460 to 590 of the card's 640, so one more row of
    // 70 would not fit above them.
    summary->coins =
        Label(Place("Coins", card, {0.5f, 1}, {0, -170}, {1000, 70}), "", 48, content::ui::palette::kGold);
    summary->distance = Label(Place("Distance", card, {0.5f, 1}, {0, -250}, {1000, 70}), "", 48);
    summary->best =
        Label(Place("Best", card, {0.5f, 1}, {0, -330}, {1000, 70}), "", 44, Color{0.6f, 0.9f, 1.0f});
    // The same Text that shows the distance during the run, not a copy.
    summary->counter = hud.distance;
    hud.summary = summary;
    hud.retry = MakeButton(EndlessNames::kRetryButton, card, {0.5f, 0}, {-220, 50}, {380, 130}, "RETRY", 56,
                           content::ui::palette::kAccept);
    hud.failHome = MakeButton(EndlessNames::kHomeButton, card, {0.5f, 0}, {220, 50}, {380, 130}, "HOME", 56,
                              content::ui::palette::kButtonDark);

    // Keys for everything on screen; the touch controls step aside once the keyboard is used.
    using K = KeyCode;
    // Several buttons share keys: Escape is given to pause, resume and the fail panel's home, and
    // Return to resume and retry. Check a new key against the whole group.
    KeyShortcut::Add(*hud.pause, {K::Escape, K::P}, "Esc");
    KeyShortcut::Add(*hud.resume, {K::Escape, K::P, K::Return}, "Esc");
    KeyShortcut::Add(*hud.retry, {K::Return, K::Space}, "Enter");
    KeyShortcut::Add(*hud.failHome, {K::Escape}, "Esc");
    KeyShortcut::Add(*hud.boostButton, {K::UpArrow, K::W, K::LeftShift}, "\u2191 W");
    // These three get a hint only, with no key list. The first element spells out std::pair so
    // that the list's type can be deduced; the others convert to it.
    for (auto [button, hint] :
         {std::pair{hud.left, "\u2190 A"}, {hud.right, "\u2192 D"}, {hud.jump, "Space"}})
        KeyShortcut::Hint(*button, hint);
    // Starts hidden and is handed to TouchControls below together with the four driving buttons.
    // Pause is not in that list.
    RectTransform* hints = Place("KeyHints", root, {0.5f, 1}, {0, -40}, {900, 56}, false);
    Paint(hints, Color{0, 0, 0, 0.45f}, false);
    Label(Fill("Text", hints), "\u2190 \u2192  lanes     Space  jump     \u2191  boost     Esc  pause", 28);
    auto* touch = root->gameObject()->AddComponent<TouchControls>();
    for (Button* b : {hud.left, hud.right, hud.jump, hud.boostButton})
        touch->controls.emplace_back(b->gameObject());
    touch->keyHints = hints->gameObject();
    hints->SetAsFirstSibling();  // under every panel
    hud.touchControls = touch;

    // Bindings, as the scene binds its controls.
    hud.left->onClick.AddPersistentListener(&runner, &myPlayerMoves::ChangeLine, std::string("left"));
    // Both steering buttons call the same method, and only the string tells it the direction, so
    // the spelling has to match what ChangeLine expects.
    hud.right->onClick.AddPersistentListener(&runner, &myPlayerMoves::ChangeLine, std::string("right"));
    hud.jump->onClick.AddPersistentListener(&runner, &myPlayerMoves::jumpNow);
    hud.boostButton->onClick.AddPersistentListener(&controller, &myGameController::TurnOnBoost);
    hud.pause->onClick.AddPersistentListener(&controller, &myGameController::PauseButt);
    hud.resume->onClick.AddPersistentListener(&controller, &myGameController::ResumeButt);
    hud.pauseHome->onClick.AddPersistentListener(&controller, &myGameController::HomeButt);
    // Despite its name, youFail is what the RETRY button runs.
    hud.retry->onClick.AddPersistentListener(&controller, &myGameController::youFail);
    hud.failHome->onClick.AddPersistentListener(&controller, &myGameController::HomeButt);
    // Every field of the struct has been set by this point; a new one needs its control built
    // above, or it stays null.
    return hud;
}

}  // namespace content::endless
