/*
 * Runs the main menu's cash label, its links and the rewarded video offer. An ad's result comes
 * back through a lambda, which goes to Callback while the menu exists and straight to PayReward
 * once it is gone. Both routes add to the stored cash, and each payout also requests the next
 * video.
 */
#include "game/shell/MainMenu.h"

#include <string>

#include "game/shell/GameKeys.h"
#include "game/shell/ShellAds.h"
#include "platform/engine/Application.h"
#include "platform/engine/ResetRegistry.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Settings.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "services/core/IdsAndConstants.h"
#include "services/core/Utilties.h"

bool MainMenu::driver = false;

namespace {
// The constant exists for its initializer, which registers the reset during static initialization.
const bool kReset = engine::ResetRegistry::Add([] { MainMenu::driver = false; });
}  // namespace

void MainMenu::Start() {
    // Set by the scene; a missing one is named once here.
    Required(cash, "cash");
    Required(rewardedPanel, "rewardedPanel");
    // A value set earlier in the run does not outlast the menu's next start.
    driver = false;
    ShowCash();
    ShellAds::LoadRewarded();
}

void MainMenu::ShowCash() {
    if (cash) cash->text = std::to_string(engine::Settings::GetInt(GameKeys::kCash));
}

void MainMenu::OpenLink(const std::string& url) {
    engine::Application::OpenURL(url, [] { Utilties::ShowToast(kNoBrowserToast); });
}

void MainMenu::RateUs() {
    OpenLink(IdsAndConstants::storePageLink());
}
void MainMenu::MoreGames() {
    OpenLink(IdsAndConstants::developerPageLink());
}
void MainMenu::Privacy() {
    OpenLink(IdsAndConstants::privacyPolicyLink());
}
void MainMenu::Exit() {
    engine::Application::Quit();
}

void MainMenu::SowRewardedPanel() {
    if (rewardedPanel) rewardedPanel->gameObject()->SetActive(true);
    ShellAds::LoadRewarded();
}

void MainMenu::WatchRewardedVideo() {
    // The answer may come after this menu is gone (a scene change while the ad shows); a
    // video watched to the end still pays.
    engine::Ref<MainMenu> self(this);
    ShellAds::ShowRewardAd([self](AdsResult result) {
        if (MainMenu* menu = self.get()) {
            menu->Callback(result);
        } else if (result == AdsResult::Finished) {
            PayReward();
        }
    });
}

void MainMenu::Callback(AdsResult result) {
    // Any other result pays nothing and leaves the offer panel as it is.
    if (result != AdsResult::Finished) return;
    if (rewardedPanel) rewardedPanel->gameObject()->SetActive(false);
    PayReward();
    ShowCash();
}

// Static, so that it can pay without a menu. It adds to the stored value, not the label's: 500
// becomes 1500.
void MainMenu::PayReward() {
    engine::Settings::SetInt(GameKeys::kCash, engine::Settings::GetInt(GameKeys::kCash) + kRewardedCash);
    ShellAds::LoadRewarded();
}
