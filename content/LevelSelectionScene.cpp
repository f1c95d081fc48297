/*
 * Builds the level selection screen in code and wires it to one LevelSelection component. That
 * component is created before the widgets because their click listeners need its address, and it
 * receives the cash label, level buttons, loading bar and loading panel through its fields. Each
 * level button gets a lock, a highlight animator and, for the first ten, a digit key. Siblings are
 * painted in the order they are built, so the loading panel comes last to cover the rest.
 */
#include "content/LevelSelectionScene.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "content/career/CareerLevels.h"
#include "content/common/BannerRoom.h"
#include "content/common/KeyShortcut.h"
#include "content/common/UiControls.h"
#include "content/common/UiKit.h"
#include "game/shell/LevelSelection.h"
#include "game/shell/SceneNames.h"
#include "game/shell/ShellNames.h"
#include "platform/engine/Camera.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/animation/Animator.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"

using namespace engine;
using namespace content::ui;

namespace content {

namespace {

constexpr int kColumns = 5;
constexpr Vector2 kLevelSize{240, 200};
// Added to the button size, this gives the grid's pitch: 300 across and 250 down.
constexpr Vector2 kLevelGap{60, 50};
const Color kLockPlate{0.16f, 0.17f, 0.22f, 1.0f};

// A padlock on a solid plate that hides the level's big number whatever its width (the digits
// of level 10 showed through a see-through shade, around the lock), with the number small
// under the lock so a locked level still says which it is.
void BuildLock(Transform* level, int number) {
    RectTransform* lock = Fill("Lock", level);
    Paint(Place("Shade", lock, {0.5f, 0.5f}, {0, 0}, kLevelSize), kLockPlate, false);
    // The padlock is stacked from plain rectangles, so the order matters: the hole must follow the
    // shackle it cuts into, leaving sides 16 wide ((70 - 38) / 2), and the body comes after both
    // to cover their lower ends.
    Paint(Place("Shackle", lock, {0.5f, 0.5f}, {0, 30}, {70, 80}), Color{0.75f, 0.75f, 0.8f, 1.0f}, false);
    Paint(Place("ShackleHole", lock, {0.5f, 0.5f}, {0, 22}, {38, 56}), Color{0.15f, 0.15f, 0.2f, 1.0f},
          false);
    Paint(Place("Body", lock, {0.5f, 0.5f}, {0, -25}, {110, 80}), palette::kGold, false);
    Label(Place("Number", lock, {0.5f, 0.0f}, {0, 6}, {200, 40}), std::to_string(number), 30,
          Color{0.75f, 0.78f, 0.85f, 1.0f});
}

// The key of level i (0-based): 1 to 9 for the first nine, 0 for the tenth.
KeyCode LevelKey(int i) {
    // Counts up from Alpha1, so i = 0 gives 1 and i = 8 gives 9. The tenth level needs its own
    // case because 0 does not follow 9 in the key codes; callers must keep i within 0 to 9.
    return i == 9 ? KeyCode::Alpha0 : static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha1) + i);
}

// The highlight of the highest unlocked level: a slow pulse, switched on by enabling the
// animator (the level selection does that; the scene leaves it off).
void AddHighlight(SceneObject& level) {
    auto* animator = level.AddComponent<Animator>();
    // As t runs from 0 to 1 the scale goes 1, 1.08, 1, 0.92 and back to 1, so the loop repeats
    // without a jump.
    animator->AddState("Highlight", 1.0f, true).sample = [](Animator& a, float t) {
        const float s = 1.0f + 0.08f * std::sin(t * 6.2831853f);
        a.transform()->SetLocalScale({s, s, 1.0f});
    };
    // The state is chosen before the animator is switched off, so that enabling it later is enough
    // to start the pulse.
    animator->Play("Highlight");
    animator->SetEnabled(false);
}

}  // namespace

void BuildLevelSelection(Scene&) {
    SceneObject::Create("Main Camera")->AddComponent<Camera>()->backgroundColor = palette::kBackdrop;
    auto* selection = SceneObject::Create(SceneNames::kLevelSelection)->AddComponent<LevelSelection>();

    Canvas* canvas = MakeCanvas("LevelCanvas");
    Transform* root = canvas->rectTransform();
    Paint(Fill("Backdrop", root, true), palette::kBackdrop, true)->raycastTarget = false;
    // From here on root is the banner room; the backdrop above was hung on the canvas itself.
    root = MakeBannerRoom(root);
    RequestTopBanner(true);
    Label(Place("Title", root, {0.5f, 1.0f}, {0, -50}, {1200, 130}), "SELECT LEVEL", 96, palette::kButton);

    Image* cashBox =
        Paint(Place("CashBox", root, {1.0f, 1.0f}, {-40, -40}, {380, 90}), palette::kTrack, false);
    cashBox->cornerRadius = 20;
    IconImage(Place("Coin", cashBox->rectTransform(), {0.0f, 0.5f}, {16, 0}, {58, 58}), icons::Icon::Coin);
    selection->cash = Label(Place("Cash", cashBox->rectTransform(), {1.0f, 0.5f}, {-20, 0}, {280, 80}), "0",
                            48, palette::kText, TextAnchor::MiddleRight);

    // Five columns take 1440 of the 1500 width and two rows 450 of the 560 height; a third row
    // would need 700.
    RectTransform* grid = Place("Levels", root, {0.5f, 0.5f}, {0, 60}, {1500, 560});
    // Division rounded up: 10 levels give 2 rows, 11 would give 3.
    const int rows = (career::kCareerLevelCount + kColumns - 1) / kColumns;
    for (int i = 0; i < career::kCareerLevelCount; ++i) {
        const int row = i / kColumns, column = i % kColumns;
        // A short last row is centred by its own count: with 12 levels the third row would hold 2.
        const int inRow = std::min(kColumns, career::kCareerLevelCount - row * kColumns);
        // Offsets from the grid's centre: in a full row, columns 0 to 4 land at -600, -300, 0, 300
        // and 600.
        const float x = (column - (inRow - 1) / 2.0f) * (kLevelSize.x + kLevelGap.x);
        // Row 0 is the top one: two rows sit at 125 and -125.
        const float y = ((rows - 1) / 2.0f - row) * (kLevelSize.y + kLevelGap.y);
        Button* level = MakeButton(ShellNames::kLevelButtonPrefix + std::to_string(i + 1), grid, {0.5f, 0.5f},
                                   {x, y}, kLevelSize, std::to_string(i + 1), 90, palette::kButton);
        BuildLock(level->transform(), i + 1);  // second child, after the label
        AddHighlight(*level->gameObject());
        // Passes the 0-based index, while the button's name and label use i + 1.
        level->onClick.AddPersistentListener(selection, &LevelSelection::SelectLevel, i);
        // Levels past the tenth would get no shortcut, since LevelKey has only ten digits to give.
        if (i < 10) KeyShortcut::Add(*level, {LevelKey(i)});
        // Pushed in loop order, so Levels[i] is the button that selects level i.
        selection->Levels.push_back(level->gameObject());
    }

    Button* back = MakeButton(ShellNames::kBackButton, root, {0.0f, 0.0f}, {40, 40}, {300, 110}, "BACK", 48,
                              palette::kButtonDark);
    back->onClick.AddPersistentListener(selection, &LevelSelection::Back);
    KeyShortcut::Add(*back, {KeyCode::Escape, KeyCode::Backspace}, "Esc");
    Button* endless = MakeButton(ShellNames::kEndlessModeButton, root, {1.0f, 0.0f}, {-40, 40}, {520, 130},
                                 "ENDLESS RUN", 52, palette::kAccept);
    endless->onClick.AddPersistentListener(selection, &LevelSelection::EndlessMode);
    KeyShortcut::Add(*endless, {KeyCode::E}, "E");
    // Fixed text, not derived from the shortcuts bound above, so a changed key must be changed
    // here too.
    Label(Place("KeyHints", root, {0.5f, 0.0f}, {0, 70}, {780, 50}),
          "1-9, 0  level     E  endless run     Esc  back", 30, Color{0.8f, 0.85f, 0.9f, 1.0f},
          TextAnchor::MiddleCenter, false);

    // Shown while a scene loads; it covers (and blocks) the whole screen.
    Image* loading = Paint(Fill("LoadingPanel", root, false), palette::kBackdrop, true);
    Label(Place("Loading", loading->rectTransform(), {0.5f, 0.5f}, {0, 80}, {1200, 120}), "LOADING...", 80);
    selection->loadingbar = Bar("LoadingBar", loading->rectTransform(), {0.5f, 0.5f}, {0, -60}, {1200, 60},
                                palette::kButton, 0.0f);
    selection->LoadingPanel = loading->gameObject();
}

}  // namespace content
