#pragma once

namespace engine {
class RectTransform;
}

namespace Tarnwick::Tutorial {

class TutorialView;

// Drawing order of the overlay's own canvas: above the screens it explains.
inline constexpr int kTutorialSortingOrder = 100;

// The overlay's skip button, pressed by name by the autopilot.
inline constexpr const char* kSkipTutorialButtonName = "SkipTutorialButton";

// Builds the tutorial overlay over a screen-space canvas: an object "TutorialView" stretched
// over `canvasRoot`, with its own sorting canvas, one pointer record per TutorialPointerType
// (frame, four dimming-mask images, a border, the description's anchor), the ripple, the
// description panel with its text, fitter and arrow, the two skip buttons and the click
// blocker, everything hidden. The overlay's object also carries a Button: it receives taps on
// the dimmed area and the description panel (never those on the highlighted control, which
// pass through the frame, nor those the click blocker swallows), so a guide can move on when
// the player taps anywhere. The skip buttons are left unbound.
TutorialView* BuildTutorialView(engine::RectTransform& canvasRoot);

}  // namespace Tarnwick::Tutorial
