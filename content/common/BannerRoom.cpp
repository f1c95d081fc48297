#include "content/common/BannerRoom.h"

#include "content/common/UiKit.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "services/ads/AdmobOpenAppAd.h"
#include "services/ads/BannerPanel.h"
#include "services/ads/BannerSpaceObject.h"
#include "services/ads/HideBanner.h"
#include "services/ads/ShowBanner.h"

using namespace engine;

namespace content::ui {

namespace {
const Color kStrip{0.03f, 0.035f, 0.05f, 1.0f};
}

RectTransform* MakeBannerRoom(Transform* canvasRoot) {
    // The controller sets the strip's height and drops it by that much from the top edge, so
    // it hangs from the top with its pivot on its bottom edge.
    RectTransform* strip = RectTransform::Create("BannerStrip", canvasRoot);
    strip->SetAnchors({0, 1}, {1, 1});
    strip->SetPivot({0.5f, 0});
    strip->SetSizeDelta({0, 0});
    Paint(strip, kStrip, false);
    strip->gameObject()->AddComponent<BannerPanel>()->rectTransform = strip;

    RectTransform* content = Fill("Content", canvasRoot);
    auto* space = content->gameObject()->AddComponent<BannerSpaceObject>();
    space->rectTransform = content;
    return content;
}

void RequestTopBanner(bool show) {
    SceneObject* request = SceneObject::Create("BannerRequest");
    if (show)
        request->AddComponent<ShowBanner>();
    else
        request->AddComponent<HideBanner>();
}

void AddResumeAd() {
    SceneObject::Create("AdmobOpenAppAd")->AddComponent<Tarnwick::Ads::AdNetworks::AdmobOpenAppAd>();
}

}  // namespace content::ui
