#include "content/MainMenuScene.h"

#include "content/common/BannerRoom.h"
#include "content/common/KeyShortcut.h"
#include "content/common/UiControls.h"
#include "content/common/UiKit.h"
#include "content/shell/MenuMusic.h"
#include "content/shell/PanelSwitch.h"
#include "content/shell/SceneLink.h"
#include "game/shell/GameSettingS.h"
#include "game/shell/MainMenu.h"
#include "game/shell/PrivacyOptionsEntry.h"
#include "game/shell/SceneNames.h"
#include "game/shell/ShellNames.h"
#include "platform/engine/Camera.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Slider.h"
#include "platform/engine/ui/Text.h"
#include "services/ads/FrequentInterstitial.h"
#include "services/promo/CrossPromoItemDisplayer.h"
#include "services/promo/PromoBand.h"
#include "services/promo/PromoTiles.h"
#include "services/runtime/MemoryAdvisorDialog.h"

using namespace engine;
using namespace content::ui;

namespace content {

namespace {

// Where a control hangs in its parent (see Place).
struct Spot {
    // The position is an offset from the anchor, so an anchor on the right or top edge needs
    // negative values to move inwards.
    Vector2 anchor, position, size;
};

// A button that shows (or hides) `panel`; the panel's own operations can be bound after it.
Button* PanelButton(const std::string& name, Transform* parent, Spot spot, const std::string& label,
                    SceneObject* panel, bool show, Color face = palette::kButton, int fontSize = 40) {
    Button* button = MakeButton(name, parent, spot.anchor, spot.position, spot.size, label, fontSize, face);
    auto* toggle = button->gameObject()->AddComponent<PanelSwitch>();
    toggle->target = panel;
    // The direction is fixed when the button is built: one button either shows or hides its panel
    // and never alternates.
    button->onClick.AddPersistentListener(toggle, show ? &PanelSwitch::Show : &PanelSwitch::Hide);
    return button;
}

// A shaded dialog (hidden until opened) whose card is `size`; returns the card.
RectTransform* Dialog(const std::string& name, Transform* parent, Vector2 size, const std::string& title,
                      Image** panelOut) {
    SceneObject* panel = Panel(name, parent, title, palette::kGold);
    // Relies on Panel making the card its first child and giving it a RectTransform. The cast is
    // unchecked, so a change to that child order in Panel must be matched here.
    auto* card = static_cast<RectTransform*>(panel->transform()->children()[0]);
    card->SetSizeDelta(size);
    *panelOut = panel->GetComponent<Image>();
    // Callers need both results: the card as parent for their controls, and the panel image to
    // reach the object that is shown and hidden.
    return card;
}

// Fills the reward dialog and stores its panel in the menu, which the FREE CASH button needs
// because it is bound to MainMenu and has no PanelSwitch of its own.
void BuildRewardedOffer(Transform* root, MainMenu& menu) {
    Image* panel = nullptr;
    RectTransform* card = Dialog("RewardedPanel", root, {1000, 560}, "FREE CASH", &panel);
    // The amount is only text here. Changing it does not change what WatchRewardedVideo does.
    Label(Place("Offer", card, {0.5f, 0.5f}, {0, 40}, {900, 120}), "Watch a video and get 1000 cash!", 44);
    Button* watch = MakeButton(ShellNames::kWatchButton, card, {0.5f, 0.0f}, {-200, 50}, {340, 120}, "WATCH",
                               48, palette::kAccept);
    // WATCH gets no hide listener, unlike NO THANKS, so nothing bound here closes the panel when
    // it is pressed.
    watch->onClick.AddPersistentListener(&menu, &MainMenu::WatchRewardedVideo);
    KeyShortcut::Add(*watch, {KeyCode::Return, KeyCode::Space}, "Enter");
    Button* close = PanelButton("Close", card, {{0.5f, 0.0f}, {200, 50}, {340, 120}}, "NO THANKS",
                                panel->gameObject(), false, palette::kButtonDark);
    KeyShortcut::Add(*close, {KeyCode::Escape}, "Esc");
    menu.rewardedPanel = panel;
}

// EXIT asks first: a stray tap or click on it used to end the game at once.
SceneObject* BuildExitConfirmation(Transform* root, MainMenu& menu) {
    Image* panel = nullptr;
    RectTransform* card = Dialog("ExitPanel", root, {1000, 480}, "QUIT THE GAME?", &panel);
    Button* quit =
        MakeButton("Quit", card, {0.5f, 0.0f}, {-200, 50}, {340, 120}, "QUIT", 48, palette::kDanger);
    quit->onClick.AddPersistentListener(&menu, &MainMenu::Exit);
    KeyShortcut::Add(*quit, {KeyCode::Return}, "Enter");
    Button* stay = PanelButton("Stay", card, {{0.5f, 0.0f}, {200, 50}, {340, 120}}, "STAY",
                               panel->gameObject(), false, palette::kButtonDark);
    KeyShortcut::Add(*stay, {KeyCode::Escape, KeyCode::Space}, "Esc");
    return panel->gameObject();
}

// The settings panel: sound toggle, music volume and graphics quality. GameSettingS sits on
// an object that stays active, so the stored volume and sound choice apply as the menu opens.
SceneObject* BuildSettings(Transform* root, GameSettingS& settings) {
    Image* panel = nullptr;
    RectTransform* card = Dialog("SettingsPanel", root, {1200, 820}, "SETTINGS", &panel);

    Label(Place("SoundCaption", card, {0.0f, 1.0f}, {80, -190}, {300, 90}), "SOUND", 44, palette::kText,
          TextAnchor::MiddleLeft);
    // One toggle: the visible button tells the state and a press switches to the other.
    Spot soundPlace{{0.0f, 1.0f}, {420, -190}, {380, 100}};
    Button* soundOn = MakeButton("SoundOn", card, soundPlace.anchor, soundPlace.position, soundPlace.size,
                                 "ON", 44, palette::kButton);
    AddIcon(soundOn, icons::Icon::SoundOn, true);
    soundOn->onClick.AddPersistentListener(&settings, &GameSettingS::SoundOnOff, 1);
    soundOn->onClick.AddPersistentListener(&settings, &GameSettingS::ChangeButtonColor);
    Button* soundOff = MakeButton("SoundOff", card, soundPlace.anchor, soundPlace.position, soundPlace.size,
                                  "OFF", 44, palette::kButton);
    AddIcon(soundOff, icons::Icon::SoundOff, true);
    soundOff->onClick.AddPersistentListener(&settings, &GameSettingS::SoundOnOff, 0);
    soundOff->onClick.AddPersistentListener(&settings, &GameSettingS::ChangeButtonColor);
    soundOff->gameObject()->SetActive(false);
    settings.SoundOn = soundOn->gameObject();
    settings.SoundOff = soundOff->gameObject();

    Label(Place("MusicCaption", card, {0.0f, 1.0f}, {80, -330}, {300, 90}), "MUSIC", 44, palette::kText,
          TextAnchor::MiddleLeft);
    Slider* volume = MakeSlider("MusicVolume", card, {0.0f, 1.0f}, {420, -350}, {680, 50}, 0.0f, 1.0f, 1.0f);
    volume->onValueChanged.AddPersistentListener(&settings, &GameSettingS::slidervolume);
    settings.volumerslider = volume;

    settings.qualityText = Label(Place("QualityCaption", card, {0.0f, 1.0f}, {80, -470}, {220, 90}),
                                 "QUALITY", 44, palette::kText, TextAnchor::MiddleLeft);
    struct QualityChoice {
        const char* name;
        const char* label;
        int value;
        Ref<SceneObject> GameSettingS::*field;
    };
    // Auto first and widest: its label names the level the governor holds.
    const QualityChoice choices[] = {
        {"AutoBtn", "AUTO", GameSettingS::kQualityAuto, &GameSettingS::AutoBtn},
        {"LowBtn", "LOW", GameSettingS::kQualityLow, &GameSettingS::LowBtn},
        {"MediamBtn", "MEDIUM", GameSettingS::kQualityMedium, &GameSettingS::MediamBtn},
        {"HighBtn", "HIGH", GameSettingS::kQualityHigh, &GameSettingS::HighBtn}};
    float x = 310;
    for (const QualityChoice& c : choices) {
        const float width = c.value == GameSettingS::kQualityAuto ? 270.0f : 180.0f;
        Button* b =
            MakeButton(c.name, card, {0.0f, 1.0f}, {x, -470}, {width, 100}, c.label, 34, palette::kButton);
        b->onClick.AddPersistentListener(&settings, &GameSettingS::SetQuality, c.value);
        b->onClick.AddPersistentListener(&settings, &GameSettingS::ChangeButtonColor);
        settings.*(c.field) = b->gameObject();
        x += width + 12;
    }

    // Shown only while the consent state asks for a way back to the privacy options.
    Button* privacy = MakeButton("PrivacyOptions", card, {0.5f, 0.0f}, {0, 190}, {560, 90}, "PRIVACY OPTIONS",
                                 36, palette::kButtonDark);
    auto* entry = panel->gameObject()->AddComponent<PrivacyOptionsEntry>();
    entry->button = privacy->gameObject();
    privacy->onClick.AddPersistentListener(entry, &PrivacyOptionsEntry::Open);

    Button* close = PanelButton("Close", card, {{0.5f, 0.0f}, {0, 50}, {360, 120}}, "CLOSE",
                                panel->gameObject(), false, palette::kButtonDark);
    KeyShortcut::Add(*close, {KeyCode::Escape, KeyCode::Return}, "Esc");
    return panel->gameObject();
}

}  // namespace

void BuildMainMenu(Scene&) {
    SceneObject::Create("Main Camera")->AddComponent<Camera>()->backgroundColor = palette::kBackdrop;

    auto* menu = SceneObject::Create(SceneNames::kMainMenu)->AddComponent<MainMenu>();
    SceneObject* settingsObject = SceneObject::Create("GameSettings");
    auto* settings = settingsObject->AddComponent<GameSettingS>();
    SceneObject* music = SceneObject::Create("Music", settingsObject->transform());
    auto* bgsound = music->AddComponent<AudioSource>();
    bgsound->clip = MenuMusicLoop();
    bgsound->SetLoop(true);
    bgsound->playOnAwake = true;
    bgsound->SetVolume(1.0f);  // the slider's scene value
    settings->bgsound = bgsound;

    Canvas* canvas = MakeCanvas("MenuCanvas");
    Transform* root = canvas->rectTransform();
    Paint(Fill("Backdrop", root, true), palette::kBackdrop, true)->raycastTarget = false;
    root = MakeBannerRoom(root);
    // The road under the bottom row; its upper half is the promotion tiles' shelf (below).
    const Color road{0.2f, 0.2f, 0.23f, 1.0f};
    Paint(Place("Road", root, {0.5f, 0.0f}, {0, 0}, {1920, 156}), road, false);
    Image* shelf = Paint(Place("PromoShelf", root, {0.5f, 0.0f}, {0, 156}, {1920, 144}), road, false);
    Paint(Place("LaneMark", root, {0.5f, 0.0f}, {0, 140}, {1920, 16}), palette::kGold, false);
    Label(Place("Title", root, {0.5f, 1.0f}, {0, -80}, {1600, 180}), "RICKSHAW", 150, palette::kButton);
    Label(Place("Subtitle", root, {0.5f, 1.0f}, {0, -240}, {1600, 60}), "CITY DRIVER", 44);

    Image* cashBox =
        Paint(Place("CashBox", root, {1.0f, 1.0f}, {-40, -40}, {380, 90}), palette::kTrack, false);
    cashBox->cornerRadius = 20;
    IconImage(Place("Coin", cashBox->rectTransform(), {0.0f, 0.5f}, {16, 0}, {58, 58}), icons::Icon::Coin);
    menu->cash = Label(Place("Cash", cashBox->rectTransform(), {1.0f, 0.5f}, {-20, 0}, {280, 80}), "0", 48,
                       palette::kText, TextAnchor::MiddleRight);

    auto* play = MakeButton(ShellNames::kPlayButton, root, {0.5f, 0.5f}, {0, 40}, {520, 170}, "PLAY", 80,
                            palette::kButton);
    auto* link = play->gameObject()->AddComponent<SceneLink>();
    link->sceneName = SceneNames::kShowroom;
    play->onClick.AddPersistentListener(link, &SceneLink::Open);
    KeyShortcut::Add(*play, {KeyCode::Return, KeyCode::Space}, "Enter");

    Button* freeCash = MakeButton(ShellNames::kFreeCashButton, root, {0.0f, 1.0f}, {40, -40}, {380, 110},
                                  "FREE CASH", 44, palette::kAccept);
    freeCash->onClick.AddPersistentListener(menu, &MainMenu::SowRewardedPanel);

    // The menu is where a player lingers: an interstitial is offered on its real-time interval,
    // announced by a countdown at the left, clear of PLAY and the tiles.
    Image* notice =
        Paint(Place("FrequentAdPanel", root, {0.0f, 0.5f}, {40, 100}, {600, 110}), palette::kShade, false);
    Text* countdown = Label(Fill("Countdown", notice->rectTransform()), "", 38, palette::kGold);
    auto* frequent =
        SceneObject::Create("FrequentInterstitial")->AddComponent<Tarnwick::Ads::FrequentInterstitial>();
    frequent->panelToShow = notice->gameObject();
    frequent->text = countdown;
    RequestTopBanner(true);
    AddResumeAd();
    // The memory warning, over everything else of the menu, where a player would meet it.
    Tarnwick::Quality::MemoryAdvisorDialog::Build(*canvas);

    // The promotion helper fills this strip with tiles; the shelf shows while one of them does.
    // The tiles sit on the shelf and end where it does, so PLAY above them stays clear of them
    // even when the top banner takes its room from a short window.
    RectTransform* strip = Place("PromoTiles", root, {0.5f, 0.0f}, {0, 156}, {1500, 144});
    auto* band = strip->gameObject()->AddComponent<Tarnwick::Promo::PromoBand>();
    for (CrossPromoItemDisplayer* tile : Tarnwick::Promo::BuildPromoTiles(*strip))
        band->tiles.emplace_back(tile);
    band->band = engine::Ref<SceneObject>(shelf->gameObject());
    shelf->gameObject()->SetActive(false);

    SceneObject* settingsPanel = nullptr;
    {
        // Bottom row: settings, rate, more games, privacy, exit.
        struct Entry {
            const char* name;
            const char* label;
            void (MainMenu::*op)();
        };
        const Entry entries[] = {{"RateUs", "RATE US", &MainMenu::RateUs},
                                 {"MoreGames", "MORE GAMES", &MainMenu::MoreGames},
                                 {"Privacy", "PRIVACY", &MainMenu::Privacy}};
        float x = -720;
        Button* open = MakeButton("Settings", root, {0.5f, 0.0f}, {x, 40}, {330, 100}, "SETTINGS", 38,
                                  palette::kButtonDark);
        AddIcon(open, icons::Icon::Settings, true);
        for (const Entry& e : entries) {
            x += 360;
            Button* b = MakeButton(e.name, root, {0.5f, 0.0f}, {x, 40}, {330, 100}, e.label, 38,
                                   palette::kButtonDark);
            b->onClick.AddPersistentListener(menu, e.op);
        }
        Button* exit =
            MakeButton("Exit", root, {0.5f, 0.0f}, {x + 360, 40}, {330, 100}, "EXIT", 38, palette::kDanger);
        BuildRewardedOffer(root, *menu);
        // Built after the menu's buttons, so that its shade covers them.
        auto* confirm = exit->gameObject()->AddComponent<PanelSwitch>();
        confirm->target = BuildExitConfirmation(root, *menu);
        exit->onClick.AddPersistentListener(confirm, &PanelSwitch::Show);
        settingsPanel = BuildSettings(root, *settings);
        auto* toggle = open->gameObject()->AddComponent<PanelSwitch>();
        toggle->target = settingsPanel;
        open->onClick.AddPersistentListener(toggle, &PanelSwitch::Show);
        open->onClick.AddPersistentListener(settings, &GameSettingS::ChangeButtonColor);
    }
}

}  // namespace content
