/*
 * Assembles the title card in code: a camera, one canvas of flat colour and text, then separate
 * objects whose components carry on once the scene runs.
 */
#include "content/StartUpScene.h"

#include "content/common/BannerRoom.h"
#include "content/common/UiControls.h"
#include "content/common/UiKit.h"
#include "game/shell/SplashScreen.h"
#include "platform/engine/Camera.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "services/remote/UseOfRemoteConfig.h"

using namespace engine;
using namespace content::ui;

namespace content {

void BuildStartUp(Scene&) {
    // Same colour as the canvas backdrop, so the two blend wherever the camera's own background
    // shows.
    SceneObject::Create("Main Camera")->AddComponent<Camera>()->backgroundColor = palette::kBackdrop;

    Canvas* canvas = MakeCanvas("TitleCard");
    Transform* root = canvas->rectTransform();
    Paint(Fill("Backdrop", root, true), palette::kBackdrop, true)->raycastTarget = false;
    // Spans y from -90 to 170 about the centre (40 ± 130). The title and subtitle use the
    // backdrop's colour, so they are readable only while they stay inside it.
    Paint(Place("Stripe", root, {0.5f, 0.5f}, {0, 40}, {1920, 260}), palette::kButton, false);
    Label(Place("Title", root, {0.5f, 0.5f}, {0, 60}, {1800, 200}), "RICKSHAW", 160, palette::kBackdrop);
    Label(Place("Subtitle", root, {0.5f, 0.5f}, {0, -40}, {1800, 60}), "CITY DRIVER", 48, palette::kBackdrop);
    // Hangs from the bottom edge, outside the stripe, hence the light colour.
    Label(Place("Maker", root, {0.5f, 0.0f}, {0, 60}, {1800, 50}), "TARNWICK GAMES", 36, palette::kGold);

    SceneObject::Create("SplashScreen")->AddComponent<SplashScreen>();
    AddResumeAd();
    // Counts the launch ("appLaunchCount").
    SceneObject::Create("UseOfRemoteConfig")->AddComponent<UseOfRemoteConfig>();
}

}  // namespace content
