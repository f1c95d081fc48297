/*
 * Builds the level's whole screen in code and connects it to the level controller.
 * CareerHud::Build creates a canvas, places the driving controls and then the panels, and collects
 * pointers to the parts in the CareerHud it returns. Once they exist, it binds the controls to
 * GameManager methods, gives the buttons their keys, and finally copies the parts the controller
 * works on into its fields, so the controller gets its screen references only at the very end. The
 * small helpers before Build keep the buttons and texts of the panels to one layout.
 */
#include "content/career/CareerHud.h"

#include <string>

#include "content/career/CompletionStars.h"
#include "content/career/PauseCardLayout.h"
#include "content/career/TimeUpReason.h"
#include "content/common/HoldButton.h"
#include "content/common/KeyShortcut.h"
#include "content/common/TouchControls.h"
#include "content/common/UiControls.h"
#include "content/common/UiKit.h"
#include "content/tutorial/TutorialContent.h"
#include "game/career/CareerNames.h"
#include "game/career/GameManager.h"
#include "game/career/HideObjects.h"
#include "game/career/againTimer.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/audio/AudioClip.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Selectable.h"
#include "platform/engine/ui/Text.h"
#include "services/ads/ReactBanner.h"

using namespace engine;
using namespace content::ui;

namespace content::career {

namespace {

// Colours by role: kFace is see-through for controls lying over the view of the road, while kGo,
// kWarn and kPlain are nearly opaque for buttons on cards.
const Color kFace{0.1f, 0.1f, 0.12f, 0.6f};
const Color kGo{0.12f, 0.55f, 0.2f, 0.95f};
const Color kWarn{0.75f, 0.2f, 0.15f, 0.95f};
const Color kPlain{0.25f, 0.3f, 0.4f, 0.95f};
const Color kGold{1.0f, 0.82f, 0.15f};

// Finds the card by name, so a panel passed here must have a child called Card; the callers use
// the result unchecked.
Transform* CardOf(SceneObject* panel) {
    return panel->transform()->Find("Card");
}

// A row of buttons along the bottom of a panel's card, left to right.
Button* CardButton(SceneObject* panel, const std::string& name, const std::string& caption, int slot,
                   int slots, Color face) {
    // The row is centred on the card. Three slots make 3 * 300 + 2 * 40 = 980, so slot 0 sits at
    // -490 + 150 = -340, slot 1 at 0 and slot 2 at 340; a single button lands at 0.
    const float width = 300.0f, gap = 40.0f;
    const float total = slots * width + (slots - 1) * gap;
    const float x = -total / 2 + slot * (width + gap) + width / 2;
    return MakeButton(name, CardOf(panel), {0.5f, 0.0f}, {x, 40}, {width, 110}, caption, 44, face);
}

// A control that is held rather than clicked, hence a HoldButton and not a Button. Build binds no
// listener to the four pedals; they are handed out through the returned struct.
HoldButton* Pedal(const std::string& name, Transform* parent, Vector2 anchor, Vector2 position, Vector2 size,
                  const std::string& caption) {
    RectTransform* r = Place(name, parent, anchor, position, size);
    Paint(r, kFace);
    Label(Fill("Label", r), caption, 64);
    return r->gameObject()->AddComponent<HoldButton>();
}

// y counts from the card's top edge, so texts lower down have larger negative values. Longer
// sentences wrap within the box, which is 1000 wide.
Text* CardText(SceneObject* panel, const std::string& name, const std::string& text, float y, int size,
               Color color = Color::white()) {
    Text* t = Label(Place(name, CardOf(panel), {0.5f, 1.0f}, {0, y}, {1000, 80}), text, size, color);
    t->horizontalOverflow = Text::HorizontalWrapMode::Wrap;
    return t;
}

}  // namespace

// The controller has to outlive the screen, since the listeners are bound to its address. The
// result is returned by value, so listeners go to gm or to components, never to the local struct.
CareerHud CareerHud::Build(GameManager& gm) {
    CareerHud hud;
    Canvas* canvas = content::ui::MakeCanvas("HUD");
    Transform* root = canvas->rectTransform();

    // Countdown, top centre; inactive until the mission starts.
    RectTransform* timerBox = Place("Timer", root, {0.5f, 1.0f}, {0, -30}, {300, 100}, false);
    Paint(timerBox, Color{0, 0, 0, 0.5f}, false);
    hud.timerText = Label(Fill("TimerText", timerBox), "0:0", 64);
    // The countdown component sits on the inactive box itself, so activating the box shows the
    // digits and lets the component run together.
    hud.timer = timerBox->gameObject()->AddComponent<againTimer>();
    hud.timer->timerText = hud.timerText;

    // Fuel bar, top left: the frame is the fill image's parent.
    hud.fuelbar = Bar("FuelBar", root, {0, 1}, {40, -40}, {420, 44}, Color{1.0f, 0.55f, 0.05f}, 1.0f);
    Label(Place("FuelCaption", hud.fuelbar->transform()->parent(), {0, 0.5f}, {12, 0}, {200, 40}), "FUEL", 26,
          Color::white(), TextAnchor::MiddleLeft);

    // Minimap frame, top right; the minimap package draws into it.
    hud.minimap = Place("Minimap", root, {1, 1}, {-40, -40}, {320, 320});
    Paint(hud.minimap, Color{0.05f, 0.08f, 0.1f, 0.6f}, false);

    // Controls.
    hud.pause = MakeButton(CareerNames::kPauseButton, root, {1, 1}, {-380, -40}, {110, 110}, "II", 54, kFace);
    AddIcon(hud.pause, icons::Icon::Pause, false);
    // The horn sounds for as long as it is held, so it needs separate press and release bindings,
    // made further down; FLIP acts once per click and is a plain Button.
    RectTransform* hornRect = Place("HornButton", root, {1, 0}, {-40, 330}, {200, 140});
    Paint(hornRect, kFace);
    Label(Fill("Label", hornRect), "HORN", 44);
    hud.horn = hornRect->gameObject()->AddComponent<HoldButton>();
    hud.rotate = MakeButton("RotationButton", root, {1, 0}, {-260, 330}, {200, 140}, "FLIP", 44, kFace);
    hud.left = Pedal("SteerLeft", root, {0, 0}, {40, 40}, {220, 220}, "\u25c0");
    hud.right = Pedal("SteerRight", root, {0, 0}, {290, 40}, {220, 220}, "\u25b6");
    hud.accelerator = Pedal("Accelerator", root, {1, 0}, {-40, 40}, {220, 260}, "GO");
    hud.brake = Pedal("Brake", root, {1, 0}, {-290, 40}, {220, 260}, "BRAKE");

    // Horn and coin have a source each because clip and looping belong to the source: the horn
    // repeats until it is stopped, while the coin's sweep is not looped.
    AudioSource* sounds =
        Place("Sounds", root, {0, 0}, {0, 0}, {1, 1})->gameObject()->AddComponent<AudioSource>();
    sounds->playOnAwake = false;
    hud.hornSound = sounds;
    hud.hornSound->clip = AudioClip::Tone("Horn", 420.0f, 0.6f, AudioClip::Waveform::Square, 0.35f);
    hud.hornSound->SetLoop(true);
    hud.coinSound =
        Place("CoinSound", root, {0, 0}, {0, 0}, {1, 1})->gameObject()->AddComponent<AudioSource>();
    hud.coinSound->playOnAwake = false;
    hud.coinSound->clip = AudioClip::Sweep("Coin", 900.0f, 1800.0f, 0.25f, AudioClip::Waveform::Sine, 0.4f);

    // Coin notice.
    RectTransform* coin = Place("CoinNotice", root, {0.5f, 1.0f}, {0, -150}, {360, 90}, false);
    Paint(coin, Color{0, 0, 0, 0.45f}, false);
    Label(Fill("Label", coin), "+10 CASH", 52, kGold);
    hud.coinNotice = coin->gameObject();

    // Mission statement, shown at the start; START runs the countdown.
    hud.statement = Panel("MissionStatement", root, "MISSION");
    hud.status = CardText(hud.statement, "Status", "", -170, 44);
    hud.destination = CardText(hud.statement, "Destination", "", -260, 44);
    hud.fare = CardText(hud.statement, "Fare", "", -350, 44, kGold);
    // The hint stands still above the button it points to: a line that slid to and fro was
    // hard to read and seemed to run away from the button.
    Text* hint = Label(Place("Hint", CardOf(hud.statement), {0.5f, 0.0f}, {0, 170}, {1000, 60}),
                       "Tap START when ready", 30, Color{0.8f, 0.85f, 0.9f}, TextAnchor::MiddleCenter, false);
    AddTypeWriter(*hint);
    // CareerDriver looks this button up by CareerNames::kStartButton and invokes onClick, so the
    // name and both listeners also serve the scripted start.
    hud.start = CardButton(hud.statement, CareerNames::kStartButton, "START", 0, 1, kGo);
    hud.start->onClick.AddPersistentListener(&gm, &GameManager::StartTimer);
    hud.start->onClick.AddPersistentListener(hud.statement->AddComponent<HideObjects>(),
                                             &HideObjects::HideThis);

    // Pause, with the rectangle banner on the card: the layout keeps it clear of the buttons
    // and shows it (by its object) only where it fits. The level keeps the top banner
    // withdrawn, so closing the panel does not request it.
    hud.pausePanel = Panel("PausePanel", root, "PAUSED");
    hud.resume = CardButton(hud.pausePanel, "ResumeButton", "RESUME", 0, 3, kGo);
    // The object names of RESTART and HOME recur on the failure and completion panels, so a lookup
    // by name cannot tell them apart; use the fields of CareerHud.
    hud.pauseRestart = CardButton(hud.pausePanel, "RestartButton", "RESTART", 1, 3, kPlain);
    hud.pauseHome = CardButton(hud.pausePanel, CareerNames::kHomeButton, "HOME", 2, 3, kPlain);
    auto* rectangle = Place("RectangleBanner", CardOf(hud.pausePanel), {0.5f, 0.5f}, {0, 0}, {300, 250})
                          ->gameObject()
                          ->AddComponent<Tarnwick::Ads::ReactBanner>();
    rectangle->showBannerOnClose = false;
    auto* layout = hud.pausePanel->AddComponent<PauseCardLayout>();
    layout->card = static_cast<RectTransform*>(CardOf(hud.pausePanel));
    // Found by its child name, so it depends on the name that Panel gives the title.
    layout->title = static_cast<RectTransform*>(CardOf(hud.pausePanel)->Find("Title"));
    for (Button* b : {hud.resume, hud.pauseRestart, hud.pauseHome})
        layout->buttons.emplace_back(b->GetComponent<RectTransform>());
    layout->banner = rectangle;

    // Failure.
    hud.failPanel = Panel("FailPanel", root, "TIME UP!", Color{1.0f, 0.35f, 0.3f});
    hud.failPanel->AddComponent<TimeUpReason>()->reason =
        CardText(hud.failPanel, "Reason", TimeUpReason::kWaiting, -200, 40);
    hud.failRestart = CardButton(hud.failPanel, "RestartButton", "RETRY", 0, 2, kWarn);
    hud.failHome = CardButton(hud.failPanel, CareerNames::kHomeButton, "HOME", 1, 2, kPlain);

    // Passenger information, shown once the passenger is seated.
    hud.infoPanel = Panel("PassengerInfoPanel", root, "PASSENGER ON BOARD");
    CardText(hud.infoPanel, "Info",
             "Follow the arrows on the road to the destination before the time runs out.", -200, 40);
    hud.infoOk = CardButton(hud.infoPanel, "OkButton", "OK", 0, 1, kGo);
    hud.infoOk->onClick.AddPersistentListener(hud.infoPanel->AddComponent<HideObjects>(),
                                              &HideObjects::HideThis);
    // The panel takes the pause keys, so the countdown holds while the player reads it.
    hud.timer->holdWhileShown.emplace_back(hud.infoPanel);

    // Completion, with stars for the time left that come on together with the panel.
    hud.completePanel = Panel("CompletePanel", root, "LEVEL COMPLETE", kGold);
    // The amount is literal text and not built from kCareerFare, so a change of fare has to be
    // made in both places.
    CardText(hud.completePanel, "Reward", "Fare received: +$100", -190, 48, kGold);
    auto* stars = hud.completePanel->AddComponent<CompletionStars>();
    for (int k = 0; k < 3; ++k) {
        // Slots stand at -160, 0 and 160, leaving 40 between stars that are 120 wide. Each holds
        // an outline and, laid exactly over it, a gold star that starts inactive. CompletionStars
        // switches on the first ones in its list, so they must be added from left to right.
        RectTransform* slot = Place("StarSlot" + std::to_string(k), CardOf(hud.completePanel), {0.5f, 0.5f},
                                    {-160.0f + 160.0f * k, 20}, {120, 120});
        Label(slot, "\u2606", 110, Color{1.0f, 1.0f, 1.0f, 0.35f});  // an unearned star's outline
        RectTransform* star =
            Place("Star" + std::to_string(k), slot, {0.5f, 0.5f}, {0, 0}, {120, 120}, false);
        Label(star, "\u2605", 110, kGold);
        stars->stars.emplace_back(star->gameObject());
    }
    hud.next = CardButton(hud.completePanel, CareerNames::kNextButton, "NEXT", 0, 3, kGo);
    hud.completeRestart = CardButton(hud.completePanel, "RestartButton", "REPLAY", 1, 3, kPlain);
    hud.completeHome = CardButton(hud.completePanel, CareerNames::kHomeButton, "HOME", 2, 3, kPlain);

    // Bindings to the controller.
    hud.pause->onClick.AddPersistentListener(&gm, &GameManager::Pause);
    hud.resume->onClick.AddPersistentListener(&gm, &GameManager::Resume);
    for (Button* b : {hud.pauseRestart, hud.failRestart, hud.completeRestart})
        b->onClick.AddPersistentListener(&gm, &GameManager::Restart);
    // The pause panel's HOME leaves for the main menu, as its label says; the failure and
    // completion panels' HOME go back to the showroom to pick the next drive.
    hud.pauseHome->onClick.AddPersistentListener(&gm, &GameManager::Menu);
    for (Button* b : {hud.failHome, hud.completeHome})
        b->onClick.AddPersistentListener(&gm, &GameManager::Home);
    hud.next->onClick.AddPersistentListener(&gm, &GameManager::Next);
    hud.rotate->onClick.AddPersistentListener(&gm, &GameManager::PlayRotation);
    hud.horn->onPress.AddPersistentListener(&gm, &GameManager::hornplay);
    hud.horn->onRelease.AddPersistentListener(&gm, &GameManager::hornstop);

    // Keys for everything on screen; the touch controls step aside once the keyboard is used.
    using K = KeyCode;
    // Escape and P are given to both the pause button and RESUME, so the same key opens the panel
    // and closes it again.
    KeyShortcut::Add(*hud.pause, {K::Escape, K::P}, "Esc");
    KeyShortcut::Add(*hud.resume, {K::Escape, K::P, K::Return, K::Space}, "Esc");
    KeyShortcut::Add(*hud.pauseRestart, {K::R}, "R");
    // Enter and Space take the main way forward on a panel; on the completion card that is NEXT,
    // which is why REPLAY has R.
    for (Button* b : {hud.start, hud.failRestart, hud.next})
        KeyShortcut::Add(*b, {K::Return, K::Space}, "Enter");
    KeyShortcut::Add(*hud.infoOk, {K::Return, K::Space, K::Escape}, "Enter");
    KeyShortcut::Add(*hud.completeRestart, {K::R}, "R");
    // The pause panel's HOME gets no key, since Escape already means RESUME there.
    for (Button* b : {hud.failHome, hud.completeHome}) KeyShortcut::Add(*b, {K::Escape}, "Esc");
    KeyShortcut::Add(*hud.horn, {K::H}, "H");
    KeyShortcut::Add(*hud.rotate, {K::F}, "F");
    // The pedals only get a caption: no key code is passed, so the driving keys themselves are not
    // set up here.
    for (auto [pedal, hint] : {std::pair{hud.accelerator, "\u2191 W"},
                               {hud.brake, "\u2193 S"},
                               {hud.left, "\u2190 A"},
                               {hud.right, "\u2192 D"}})
        KeyShortcut::Hint(*pedal, hint);
    // Created after the panels, this strip would draw over them, hence its move to first sibling
    // further down.
    RectTransform* hints = Place("KeyHints", root, {0.5f, 0}, {0, 40}, {1000, 56}, false);
    Paint(hints, Color{0, 0, 0, 0.45f}, false);
    Label(Fill("Text", hints),
          "\u2191\u2193\u2190\u2192  drive     Space  brake     H  horn     F  flip     Esc  pause", 28);
    auto* touch = root->gameObject()->AddComponent<TouchControls>();
    // The list type is written out because HoldButton and Button pointers give no single type to
    // deduce. The pause button is not in the list, so it does not step aside with the others.
    for (Selectable* c : std::initializer_list<Selectable*>{hud.accelerator, hud.brake, hud.left, hud.right,
                                                            hud.horn, hud.rotate})
        touch->controls.emplace_back(c->gameObject());
    touch->keyHints = hints->gameObject();
    hints->SetAsFirstSibling();  // under every panel
    hud.touchControls = touch;

    // Besides the controller, CompletionStars reads the time left through timescript, and
    // CareerDriver checks statement before it presses START. The information and completion panels
    // are not handed over here; they are reached through the returned struct.
    gm.fuelbar = hud.fuelbar;
    gm.status = hud.status;
    gm.destination = hud.destination;
    gm.fare = hud.fare;
    gm.statement = hud.statement;
    gm.failpanel = hud.failPanel;
    gm.Pausepanel = hud.pausePanel;
    gm.timescript = hud.timer;
    gm.horn = hud.hornSound;
    gm.coinimg = hud.coinNotice;
    return hud;
}

}  // namespace content::career
