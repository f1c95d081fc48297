/*
 * Builds a placeholder screen with a title, a note and one button leading back to a given scene.
 * The level's builder supplies the title and the name of that scene, and the button opens it
 * through a SceneLink on its own object.
 */
#include "content/PlaceholderScenes.h"

#include <string>

#include "content/common/UiControls.h"
#include "content/common/UiKit.h"
#include "content/shell/SceneLink.h"
#include "game/shell/MenuManager.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"

using namespace engine;
using namespace content::ui;

namespace content {

namespace {

void BuildPlaceholder(const std::string& title, const std::string& backScene) {
    SceneObject::Create("Main Camera")->AddComponent<Camera>()->backgroundColor = palette::kBackdrop;
    Canvas* canvas = MakeCanvas("PlaceholderCanvas");
    Transform* root = canvas->rectTransform();
    // Only a background, so it takes no part in hit tests and leaves them to the button.
    Paint(Fill("Backdrop", root, true), palette::kBackdrop, true)->raycastTarget = false;
    Label(Place("Title", root, {0.5f, 0.5f}, {0, 80}, {1600, 140}), title, 96, palette::kButton);
    Label(Place("Note", root, {0.5f, 0.5f}, {0, -30}, {1600, 60}), "(placeholder scene)", 40);
    Button* back =
        MakeButton("Back", root, {0.5f, 0.0f}, {0, 80}, {360, 120}, "BACK", 52, palette::kButtonDark);
    auto* link = back->gameObject()->AddComponent<SceneLink>();
    // The name is read from the link when the button is clicked, so each screen can lead back
    // elsewhere.
    link->sceneName = backScene;
    back->onClick.AddPersistentListener(link, &SceneLink::Open);
    Log::Info("Placeholder scene: " + title);
}

}  // namespace

void BuildGamePlayPlaceholder(Scene&) {
    // checklevel counts from 0, so 0 is shown as level 1.
    BuildPlaceholder("CAREER LEVEL " + std::to_string(MenuManager::checklevel + 1), "CarSelection");
}

}  // namespace content
