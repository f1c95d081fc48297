#pragma once
#include <string>

#include "game/shell/GameKeys.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Vector2.h"
#include "services/tutorial/TutorialPointerType.h"

namespace engine {
class Button;
class RectTransform;
}  // namespace engine

namespace Tarnwick::Tutorial {
class TutorialView;
}
class CarSelectionScreen;

// The showroom's first-visit guide on the tutorial overlay, once per install ("TutorialShopDone"
// in the settings store). It follows what the player can do: when the vehicle on show is owned
// it first points at the browse button, so that a vehicle for sale comes on show; then at the
// buy button when the cash pays for that vehicle, or else back at the owned rickshaw (the
// previous-vehicle button) with a word on where cash comes from; last at the exit. A step moves
// on only when the player taps the highlighted control; a tap anywhere else is blocked by the
// overlay, which says so and points again. The skip button ends the guide. Steps whose control
// is missing or hidden are left out. The guide counts as seen once its last step has been
// answered or it was skipped; leaving the showroom earlier shows it again on the next visit.
// The highlight follows the control when the window changes size.
class ShowroomTutorial : public engine::Behaviour {
public:
    static constexpr const char* kDoneKey = GameKeys::kShowroomTutorialDone;

    enum class Step { Idle, Browse, Buy, Earn, Exit, Done };

    // Scene references.
    engine::Ref<engine::Button> buyButton;
    engine::Ref<engine::Button> exitButton;
    engine::Ref<engine::Button> browseButton;            // optional: the next-vehicle button
    engine::Ref<engine::Button> backButton;              // optional: the previous-vehicle button
    engine::Ref<CarSelectionScreen> screen;              // optional: the prices; without it any
                                                         // vehicle on sale counts as affordable
    engine::Ref<Tarnwick::Tutorial::TutorialView> view;  // else TutorialView::Instance()

    float startDelay = 0.8f;  // real seconds after the showroom starts, so it is seen first
    std::string browseMessage = "Tap the arrow to see\nthe rickshaws for sale";
    std::string buyMessage = "Buy new rickshaws\nwith your cash here";
    std::string exitMessage = "Tap here when you are\nready to drive";
    std::string earnMessage =
        "Not enough cash for this one yet.\nEarn it on the road, or get\nFREE CASH in the menu.\nBack to "
        "your rickshaw here";
    std::string blockedMessage = "Tap the highlighted button\n(or Skip)";

    Step step() const { return step_; }
    int blockedTaps() const { return blockedTaps_; }
    static bool IsDone();

    // Ends the guide for good (bound to the overlay's skip button).
    void Skip();

    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    engine::Routine Guide();
    // Opens the overlay on `target`; false when the control is missing or hidden.
    bool Show(engine::Button* target, Tarnwick::Tutorial::TutorialPointerType type,
              const std::string& message);
    void Finish();
    void StopListening();
    void OnTap();
    void OnBlockedTap();
    bool CanAffordOnShow() const;

    Step step_ = Step::Idle;
    bool tapped_ = false;
    int blockedTaps_ = 0;
    std::string message_;
    int screenWidth_ = 0, screenHeight_ = 0;
    // The buttons this guide listens to: the step's control, the overlay and its skip button.
    engine::Ref<engine::Button> targetListened_;
    engine::Ref<engine::Button> overlayListened_;
    engine::Ref<engine::Button> skipListened_;
};
