#pragma once
#include <string>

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

// The showroom's first-visit guide on the tutorial overlay: it points at the buy button, then
// at the exit, once per install ("TutorialShopDone" in the settings store). When the buy button
// is hidden at that moment (the vehicle on show is owned) and a browse button is set, a first
// step points at that one, so that the player sees a vehicle for sale. A step moves on when the
// player taps the highlighted control or anywhere on the overlay; the skip button ends the
// guide. Steps whose control is missing or hidden are left out. The guide counts as seen once
// its last step has been answered or it was skipped; leaving the showroom earlier shows it again
// on the next visit.
class ShowroomTutorial : public engine::Behaviour {
public:
    static constexpr const char* kDoneKey = "TutorialShopDone";

    enum class Step { Idle, Browse, Buy, Exit, Done };

    // Scene references.
    engine::Ref<engine::Button> buyButton;
    engine::Ref<engine::Button> exitButton;
    engine::Ref<engine::Button> browseButton;            // optional: the next-vehicle button
    engine::Ref<Tarnwick::Tutorial::TutorialView> view;  // else TutorialView::Instance()

    float startDelay = 0.8f;  // real seconds after the showroom starts, so it is seen first
    std::string browseMessage = "Tap the arrow to see\nthe rickshaws for sale";
    std::string buyMessage = "Buy new rickshaws\nwith your cash here";
    std::string exitMessage = "Tap here when you are\nready to drive";

    Step step() const { return step_; }
    static bool IsDone();

    // Ends the guide for good (bound to the overlay's skip button).
    void Skip();

    void Start() override;
    void OnDestroy() override;

private:
    engine::Routine Guide();
    // Opens the overlay on `target`; false when the control is missing or hidden.
    bool Show(engine::Button* target, Tarnwick::Tutorial::TutorialPointerType type,
              const std::string& message);
    void Finish();
    void StopListening();
    void OnTap();

    Step step_ = Step::Idle;
    bool tapped_ = false;
    // The buttons this guide listens to: the step's control, the overlay and its skip button.
    engine::Ref<engine::Button> targetListened_;
    engine::Ref<engine::Button> overlayListened_;
    engine::Ref<engine::Button> skipListened_;
};
