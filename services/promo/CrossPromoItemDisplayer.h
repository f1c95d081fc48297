#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"

// One promotion tile: a panel with an app's image, title, an optional store badge and a button
// that opens the app's store page. It asks the controller for a random app while enabled,
// hides while a full-screen ad is up and fills itself again 1 s of real time after it is gone,
// and hides the banner ad while it shows. The scene sets the five references.
class CrossPromoItemDisplayer : public engine::Behaviour {
public:
    engine::Ref<engine::Text> title;
    engine::Ref<engine::SceneObject> mainPanel;
    engine::Ref<engine::Image> image;
    engine::Ref<engine::Button> playButton;
    engine::Ref<engine::SceneObject> getOnGoogle;

    bool doesNotOtherAd = true;  // false while a full-screen ad is up
    bool isClosed = false;       // the listeners are removed

    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

    void ShowPromotion();
    void UpdateUI(const std::string& appTitle, std::shared_ptr<engine::Sprite> sprite, bool useGetPlayImg,
                  std::function<void()> action);
    void tempShowHideAd(bool showAd);
    void OnPromotionLoaded();
    void onClose();
    void DisableAd();

private:
    void HidePanel();
};
