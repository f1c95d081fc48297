#pragma once
// The scene side of the ads layer: room for the top banner, banner requests per screen, and
// the components that live once per run.

namespace engine {
class RectTransform;
class Transform;
}  // namespace engine

namespace content::ui {

// Room for the top banner on a screen that shows it: a dark strip along the top edge, sized to
// the banner by the ads controller (hidden when ads are off), and the screen's content panel,
// pushed down by the same height. Build every control and title into the returned panel.
engine::RectTransform* MakeBannerRoom(engine::Transform* canvasRoot);

// The screen requests the top banner while it is open (`show`), or withdraws it.
void RequestTopBanner(bool show);

// The resume ad when the game comes back from the background; the first one a run builds
// stays for the run, later copies remove themselves.
void AddResumeAd();

}  // namespace content::ui
