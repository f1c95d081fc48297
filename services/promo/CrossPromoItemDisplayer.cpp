/*
 * Shows one promoted app in a scene panel, which stays hidden until a picture is at hand and no
 * other ad claims the place. Enabling the tile subscribes it to the controller and the ads, and
 * disabling it undoes that. ShowPromotion runs the controller's updateUI on this tile, and the
 * answer comes back through UpdateUI, possibly much later, so the conditions are checked again
 * there.
 */
#include "services/promo/CrossPromoItemDisplayer.h"

#include "services/ads/AdsController.h"
#include "services/promo/CrossPromoController.h"
#include "services/runtime/On0TimeScaleHandler.h"

using Tarnwick::Ads::AdsController;

void CrossPromoItemDisplayer::HidePanel() {
    if (engine::SceneObject* panel = mainPanel.get()) panel->SetActive(false);
}

void CrossPromoItemDisplayer::Start() {
    // Set by the scene; a missing one is named once here.
    Required(title, "title");
    Required(mainPanel, "mainPanel");
    Required(image, "image");
    Required(playButton, "playButton");
    Required(getOnGoogle, "getOnGoogle");
}

void CrossPromoItemDisplayer::OnEnable() {
    HidePanel();
    doesNotOtherAd = true;
    isClosed = false;
    // The event may have been raised before this tile was enabled, so the flag is checked first;
    // waiting alone could miss it.
    if (CrossPromoController::Instance()->IsPromotionLoaded)
        ShowPromotion();
    else
        CrossPromoController::OnPromotionLoaded.Add({this, &CrossPromoItemDisplayer::OnPromotionLoaded});
    CrossPromoController::OnPromotionsDisabled.Add({this, &CrossPromoItemDisplayer::DisableAd});
    AdsController::Instance();
    AdsController::AddTempAdListener({this, &CrossPromoItemDisplayer::tempShowHideAd});
}

void CrossPromoItemDisplayer::OnDisable() {
    onClose();
}

void CrossPromoItemDisplayer::onClose() {
    // Makes a second call harmless; OnEnable resets the flag.
    if (isClosed) return;
    isClosed = true;
    CrossPromoController::OnPromotionLoaded.Remove({this, &CrossPromoItemDisplayer::OnPromotionLoaded});
    CrossPromoController::OnPromotionsDisabled.Remove({this, &CrossPromoItemDisplayer::DisableAd});
    AdsController::RemoveTempAdListener({this, &CrossPromoItemDisplayer::tempShowHideAd});
}

void CrossPromoItemDisplayer::OnPromotionLoaded() {
    // Must come before ShowPromotion: the updateUI pass it starts raises this same event, and a
    // tile still subscribed would start pass after pass.
    CrossPromoController::OnPromotionLoaded.Remove({this, &CrossPromoItemDisplayer::OnPromotionLoaded});
    ShowPromotion();
}

void CrossPromoItemDisplayer::ShowPromotion() {
    CrossPromoController* controller = CrossPromoController::Instance();
    // The delayed call from tempShowHideAd can arrive when the tile is already inactive or
    // promotions are switched off.
    if (!gameObject()->activeInHierarchy() || !controller->showAds) return;
    // The view callback may come after this tile is gone; the Ref then reads null.
    engine::Ref<CrossPromoItemDisplayer> self(this);
    // Started on the tile, so that disabling the tile stops it.
    StartCoroutine(controller->updateUI(
                       false,
                       [self](const std::string& appTitle, std::shared_ptr<engine::Sprite> sprite,
                              bool useGetPlayImg, std::function<void()> action) {
                           if (CrossPromoItemDisplayer* tile = self.get())
                               tile->UpdateUI(appTitle, std::move(sprite), useGetPlayImg, std::move(action));
                       }),
                   "updateUI");
}

void CrossPromoItemDisplayer::UpdateUI(const std::string& appTitle, std::shared_ptr<engine::Sprite> sprite,
                                       bool useGetPlayImg, std::function<void()> action) {
    // Another ad may have taken the place while images were downloading, so the flag is read again
    // here.
    if (!sprite || !doesNotOtherAd) {
        HidePanel();  // a tile without an image stays hidden
        return;
    }
    // Done only once the tile is sure to have something to show, so a missing picture does not
    // cost the banner.
    AdsController::Instance()->ForcefullyHideBanner();
    if (engine::Text* text = title.get()) text->text = appTitle;
    if (engine::Image* picture = image.get()) picture->sprite = std::move(sprite);
    if (engine::Button* button = playButton.get()) {
        // The tile is filled repeatedly; without this, one click would also open the links of
        // earlier apps.
        button->onClick.RemoveAllListeners();
        if (action) button->onClick.AddListener(engine::Delegate<void()>(std::move(action)));
    }
    if (engine::SceneObject* panel = mainPanel.get()) panel->SetActive(true);
    if (engine::SceneObject* badge = getOnGoogle.get()) badge->SetActive(useGetPlayImg);
}

// False hides the panel at once. True runs a whole new ShowPromotion, which draws a random app
// again instead of restoring the previous one.
void CrossPromoItemDisplayer::tempShowHideAd(bool showAd) {
    doesNotOtherAd = showAd;
    if (!showAd) {
        HidePanel();
        return;
    }
    engine::Ref<CrossPromoItemDisplayer> self(this);
    Tarnwick::Quality::On0TimeScaleHandler::Run(1.0f, [self] {
        if (CrossPromoItemDisplayer* tile = self.get()) tile->ShowPromotion();
    });
}

// The subscriptions stay, but DisableAds clears showAds before raising the event, so a later
// ShowPromotion returns at once.
void CrossPromoItemDisplayer::DisableAd() {
    HidePanel();
    if (engine::Image* picture = image.get()) picture->sprite = nullptr;
    if (engine::Button* button = playButton.get()) button->onClick.RemoveAllListeners();
}
