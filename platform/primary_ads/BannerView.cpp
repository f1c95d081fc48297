/*
 * Forwards a banner handle's calls to the sandbox, passing the BannerState that both work on.
 * Construction registers that state through Sandbox::Get; later calls look the sandbox up with
 * Sandbox::Find and, if there is none, do nothing or fall back to the state itself. The public
 * events are references into the state, so handlers added on the handle are the ones the state
 * holds.
 */
#include "platform/primary_ads/BannerView.h"

#include "platform/primary_ads/BannerState.h"
#include "platform/primary_ads/Sandbox.h"

namespace primary_ads {

// Members are initialised in declaration order, and state_ is declared last: the event references
// must bind before the pointer is moved out of `state`.
BannerView::BannerView(std::shared_ptr<BannerState> state)
    : OnBannerAdLoaded(state->OnBannerAdLoaded),
      OnBannerAdLoadFailed(state->OnBannerAdLoadFailed),
      OnAdPaid(state->OnAdPaid),
      OnAdImpressionRecorded(state->OnAdImpressionRecorded),
      OnAdClicked(state->OnAdClicked),
      OnAdFullScreenContentOpened(state->OnAdFullScreenContentOpened),
      OnAdFullScreenContentClosed(state->OnAdFullScreenContentClosed),
      state_(std::move(state)) {
    Sandbox::Get().AddBanner(state_);
}

namespace {
std::shared_ptr<BannerState> MakeState(std::string adUnitId, AdSize adSize,
                                       std::optional<AdPosition> position, int x, int y) {
    auto state = std::make_shared<BannerState>(std::move(adUnitId), adSize);
    state->position = position;
    state->x = x;
    state->y = y;
    return state;
}
}  // namespace

BannerView::BannerView(std::string adUnitId, AdSize adSize, AdPosition position)
    : BannerView(MakeState(std::move(adUnitId), adSize, position, 0, 0)) {}

BannerView::BannerView(std::string adUnitId, AdSize adSize, int x, int y)
    : BannerView(MakeState(std::move(adUnitId), adSize, std::nullopt, x, y)) {}

BannerView::~BannerView() {
    Destroy();
}

void BannerView::LoadAd(const AdRequest& request) {
    if (Sandbox* s = Sandbox::Find()) s->LoadBanner(state_);
}

void BannerView::Show() {
    if (Sandbox* s = Sandbox::Find()) s->SetBannerVisible(state_, true);
}

void BannerView::Hide() {
    if (Sandbox* s = Sandbox::Find()) s->SetBannerVisible(state_, false);
}

// The destructor calls this too, so after an explicit Destroy() the sandbox is handed the same
// state a second time.
void BannerView::Destroy() {
    if (Sandbox* s = Sandbox::Find())
        s->DestroyBanner(state_);
    else
        state_->destroyed = true;  // the world is gone; nobody else sees this state
}

void BannerView::SetPosition(AdPosition position) {
    if (Sandbox* s = Sandbox::Find()) s->PlaceBanner(state_, position, 0, 0);
}

void BannerView::SetPosition(int x, int y) {
    // An empty position is what selects (x, y); the overload above passes zeros that its anchor
    // overrides.
    if (Sandbox* s = Sandbox::Find()) s->PlaceBanner(state_, std::nullopt, x, y);
}

float BannerView::GetHeightInPixels() const {
    return state_->size.HeightInPixels();
}
float BannerView::GetWidthInPixels() const {
    return state_->size.WidthInPixels();
}

ResponseInfo BannerView::GetResponseInfo() const {
    // Asks the sandbox first because the response changes under its lock.
    if (Sandbox* s = Sandbox::Find()) return s->BannerResponse(*state_);
    return state_->response;
}

}  // namespace primary_ads
