/*
 * Builds the vehicle showroom: the stage, a camera, the shop's controls and the CarSelectionScreen
 * that runs them. The code here only creates objects and wires them; the screen receives pointers
 * to the widgets it updates, and the buttons call back into it. It is therefore created ahead of
 * the interface, and the tutorial comes last because it needs the finished buttons. From here the
 * player goes on to level selection or back to the main menu.
 */
#include "content/CarSelectionScene.h"

#include "content/common/BannerRoom.h"
#include "content/common/CounterPulse.h"
#include "content/common/KeyShortcut.h"
#include "content/common/UiControls.h"
#include "content/common/UiKit.h"
#include "content/shell/CashLabel.h"
#include "content/shell/SceneLink.h"
#include "content/shell/ShowroomStage.h"
#include "content/sound/InterfaceSounds.h"
#include "content/tutorial/TutorialContent.h"
#include "game/shell/CarSelectionScreen.h"
#include "game/shell/SceneNames.h"
#include "game/shell/ShellNames.h"
#include "platform/engine/Camera.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "platform/vehicle.h"

using namespace engine;
using namespace content::ui;

namespace content {

namespace {

// Adds one row to the ratings card and returns only the bar, which the caller hands to the screen.
// The caption spans x = 20 to 290 and the bar starts at 300, so they do not overlap. The bar's
// offset of 8 is half the difference between the caption's height of 50 and its own 34.
Image* RatingBar(const char* name, const char* caption, Transform* parent, float y, float amount) {
    Label(Place(std::string(name) + "Caption", parent, {0.0f, 1.0f}, {20, y}, {270, 50}), caption, 30,
          palette::kText, TextAnchor::MiddleLeft);
    return Bar(name, parent, {0.0f, 1.0f}, {300, y - 8}, {290, 34}, palette::kButton, amount);
}

}  // namespace

// Called through the build list when the scene is loaded. The Scene argument is left unnamed
// because nothing here uses it.
void BuildCarSelection(Scene&) {
    // This one transform is both the screen's spawn position and the pivot of the orbit camera, so
    // the camera stays centred on the vehicle shown.
    Transform* spot = BuildShowroomStage(true);

    SceneObject* cameraObject = SceneObject::Create("VehicleCamera");
    cameraObject->transform()->SetPosition({0, 2, 6});
    cameraObject->AddComponent<Camera>()->backgroundColor = Color{0.1f, 0.11f, 0.16f, 1.0f};
    // Two camera components share this object. The screen is given the follow camera, while the
    // orbit is set up here and starts disabled.
    auto* followCamera = cameraObject->AddComponent<vehicle::VehicleCamera>();
    auto* orbit = cameraObject->AddComponent<vehicle::ShowroomOrbit>();
    orbit->pivot = spot;
    orbit->degreesPerSecond = 0;  // the turntable turns the vehicle; the camera keeps its view
    orbit->distance = 5.2f;
    orbit->height = 1.6f;
    orbit->SetEnabled(false);  // the screen switches it on once the vehicles stand

    auto* screen = SceneObject::Create("CarSelectionScreen")->AddComponent<CarSelectionScreen>();
    screen->spawnPosition = spot;
    screen->selectionCamera = followCamera;
    // Must match a name in the build list, as scenes past the first two are loaded by name.
    screen->nextScene = SceneNames::kLevelSelection;

    Canvas* canvas = MakeCanvas("ShowroomCanvas");
    // The title, boxes, buttons and notice are all placed under this root and not directly on the
    // canvas. New controls belong here too, so that they share the area kept beside the banner.
    Transform* root = MakeBannerRoom(canvas->rectTransform());
    RequestTopBanner(true);
    Label(Place("Title", root, {0.5f, 1.0f}, {0, -30}, {1000, 110}), "SHOWROOM", 84, palette::kButton);

    Image* cashBox =
        Paint(Place("CashBox", root, {1.0f, 1.0f}, {-40, -40}, {380, 90}), palette::kTrack, false);
    cashBox->cornerRadius = 20;
    IconImage(Place("Coin", cashBox->rectTransform(), {0.0f, 0.5f}, {16, 0}, {58, 58}), icons::Icon::Coin);
    // CashLabel sits on the box and CounterPulse on the text itself, but both point at the same
    // label: one for the amount, the other for the flash in gold.
    auto* cash = cashBox->gameObject()->AddComponent<CashLabel>();
    cash->label = Label(Place("Cash", cashBox->rectTransform(), {1.0f, 0.5f}, {-20, 0}, {280, 80}), "0", 48,
                        palette::kText, TextAnchor::MiddleRight);
    auto* pulse = cash->label->gameObject()->AddComponent<CounterPulse>();
    pulse->label = cash->label;
    pulse->flash = palette::kGold;

    // The screen fills the ratings, the name and the price of the vehicle on show.
    Image* card = Paint(Place("Ratings", root, {0.0f, 1.0f}, {40, -170}, {620, 300}), palette::kShade, false);
    Transform* ratings = card->rectTransform();
    // Rows are 65 units apart, from -30 to -225; the last caption ends 275 down, inside the card's
    // 300. The amounts are only starting values.
    screen->speed = RatingBar("Speed", "SPEED", ratings, -30, 0.3f);
    screen->acceleration = RatingBar("Acceleration", "ACCELERATION", ratings, -95, 0.5f);
    screen->handling = RatingBar("Handling", "HANDLING", ratings, -160, 0.2f);
    screen->breaking = RatingBar("Braking", "BRAKING", ratings, -225, 0.3f);

    Button* previous = MakeButton("PreviousVehicle", root, {0.0f, 0.5f}, {40, -40}, {150, 150}, "<", 96,
                                  palette::kButtonDark);
    // The arrows only report to the screen, which decides what vehicle comes next.
    previous->onClick.AddPersistentListener(screen, &CarSelectionScreen::PreviousVehicle);
    Button* next = MakeButton(ShellNames::kNextVehicleButton, root, {1.0f, 0.5f}, {-40, -40}, {150, 150}, ">",
                              96, palette::kButtonDark);
    next->onClick.AddPersistentListener(screen, &CarSelectionScreen::NextVehicle);
    // The keys double the on-screen arrows, for play with either the cursor keys or A and D.
    KeyShortcut::Add(*previous, {KeyCode::LeftArrow, KeyCode::A}, "\u2190");
    KeyShortcut::Add(*next, {KeyCode::RightArrow, KeyCode::D}, "\u2192");

    Image* priceBox =
        Paint(Place("PriceBox", root, {0.5f, 0.0f}, {0, 190}, {420, 80}), palette::kTrack, false);
    screen->CarPrice = Label(Place("CarPrice", priceBox->rectTransform(), {0.5f, 0.5f}, {0, 0}, {400, 76}),
                             "Selected", 48, palette::kGold);
    screen->CarName =
        Label(Place("CarName", root, {0.5f, 0.0f}, {0, 285}, {800, 90}), "", 56, palette::kText);

    // Buy and select share one anchor, position and size, so swapping them leaves the action
    // button in the same place.
    const Vector2 actionAnchor{0.5f, 0.0f}, actionAt{0, 50}, actionSize{420, 120};
    Button* buy = MakeButton(ShellNames::kBuyButton, root, actionAnchor, actionAt, actionSize, "BUY", 56,
                             palette::kAccept);
    buy->onClick.AddPersistentListener(screen, &CarSelectionScreen::BuyGun);
    // The sound hangs on the screen's purchase event and not on the button's click, so pressing
    // BUY does not by itself play it.
    screen->onPurchase.AddListener([] { sound::InterfaceSounds::PlayPurchase(); });
    // The scene opens with SELECT showing and BUY hidden. The screen gets the buy button as an
    // object and the select button as a Button, so the two are switched through different types.
    buy->gameObject()->SetActive(false);
    screen->Buybtn = buy->gameObject();
    Button* select = MakeButton(ShellNames::kSelectButton, root, actionAnchor, actionAt, actionSize, "SELECT",
                                56, palette::kButton);
    select->onClick.AddPersistentListener(screen, &CarSelectionScreen::SelectVehicle);
    screen->selectbtn = select;
    // Only one of the two is on show at a time.
    KeyShortcut::Add(*buy, {KeyCode::Return, KeyCode::Space}, "Enter");
    KeyShortcut::Add(*select, {KeyCode::Return, KeyCode::Space}, "Enter");

    Button* back = MakeButton(ShellNames::kBackButton, root, {0.0f, 0.0f}, {40, 40}, {300, 110}, "BACK", 48,
                              palette::kButtonDark);
    auto* home = back->gameObject()->AddComponent<SceneLink>();
    // Index 1 is the main menu in the build list, so reordering that list changes where BACK
    // leads.
    home->buildIndex = 1;
    // Leaving puts the vehicle on show back on its stand, engine off and no longer the player's.
    back->onClick.AddPersistentListener(screen, &CarSelectionScreen::DeSelectVehicle);
    // Added after DeSelectVehicle on purpose: the vehicle has to be put back before the scene is
    // left. Keep the two in this order.
    back->onClick.AddPersistentListener(home, &SceneLink::Open);
    KeyShortcut::Add(*back, {KeyCode::Escape, KeyCode::Backspace}, "Esc");

    Image* notice =
        Paint(Place("Insufficientcash", root, {0.5f, 0.5f}, {0, 120}, {900, 140}), palette::kDanger, false);
    Label(Fill("Text", notice->rectTransform()), "NOT ENOUGH CASH", 60);
    // Built hidden and handed to the screen, which holds the only link to it set up here. Its text
    // is fixed, so showing the object is all that is needed.
    notice->gameObject()->SetActive(false);
    screen->Insufficientcash = notice->gameObject();

    // First visit: the tutorial points at a vehicle for sale, the buy button (or, short of cash,
    // back at the owned rickshaw), then at the way on.
    AddShowroomTutorial(*canvas->rectTransform(), *buy, *select, next, previous, screen);
}

}  // namespace content
