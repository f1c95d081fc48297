#pragma once
#include <string>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "services/ads/AdsResult.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

// The main menu: cash label, store and privacy links, quitting, and the rewarded-video offer
// that pays 1000 cash.
class MainMenu : public engine::Behaviour {
public:
    static constexpr int kRewardedCash = 1000;
    // Told when a link finds no browser to open it, so the tap is not silently lost.
    static constexpr const char* kNoBrowserToast = "No browser could open the link";

    engine::Ref<engine::Text> cash;
    engine::Ref<engine::Image> rewardedPanel;  // its object is the offer panel

    // Whether the driver figure is shown in the player's vehicle. Lives for the whole run.
    static bool driver;

    void Start() override;

    // Bound to the menu's controls.
    void RateUs();
    void MoreGames();
    void Privacy();
    void Exit();
    void SowRewardedPanel();
    void WatchRewardedVideo();
    // Result handler of the rewarded ad.
    void Callback(AdsResult result);

private:
    void ShowCash();
    static void OpenLink(const std::string& url);
    static void PayReward();
};
