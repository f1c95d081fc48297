#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Color.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Vector2.h"
#include "services/tutorial/TutorialPointerType.h"

namespace engine {
class Button;
class Canvas;
class ContentSizeFitter;
class Image;
class RectTransform;
class SceneObject;
class Text;
}  // namespace engine

namespace Tarnwick::Tutorial {

// The tutorial overlay of a screen-space canvas: highlights one control with a pointer frame,
// dims the rest of the screen with the frame's click-receiving child images, blocks clicks
// while the pointer moves into place, and shows a description panel with an arrow towards the
// control, on the side of the control that faces the screen's centre.
//
// Placement waits POINTER_DELAY seconds of real time, so the overlay works with the game clock
// stopped. The waits run as routines of this component: deactivating or destroying it drops
// them.
//
// The pointer panel of every record is expected to share the target canvas's local space (a
// rectangle stretched over the canvas), since the pointer's local position is set from a point
// in that canvas's space.
class TutorialView : public engine::Behaviour {
public:
    // One pointer style, set in the scene.
    struct Pointer {
        TutorialPointerType PointerType = TutorialPointerType::Default;
        engine::Ref<engine::RectTransform> PointerPanel;         // shown while the pointer is in use
        engine::Ref<engine::Image> PointerImage;                 // the frame moved onto the target
        engine::Ref<engine::RectTransform> PlaceForDescription;  // the description's anchor
    };

    // The layout's reference screen.
    static engine::Vector2 StandartResolution;
    static constexpr float POINTER_DELAY = 0.6f;
    static constexpr float DEFAULT_POINTER_ALPHA = 0.92f;

    // Scene content.
    std::vector<Pointer> pointers;
    engine::Ref<engine::RectTransform> descriptionPanel;
    engine::Ref<engine::Text> descriptionText;
    engine::Ref<engine::ContentSizeFitter> descriptionSizeFitter;
    engine::Ref<engine::Button> skipTutorialButton;
    engine::Ref<engine::RectTransform> descriptionArrow;
    engine::Ref<engine::Button> gameTutorialSkipButton;
    engine::Ref<engine::RectTransform> rippleTf;
    engine::Ref<engine::SceneObject> clickBlocker;

    // Runtime state.
    std::optional<Pointer> currentPointer;
    engine::Ref<engine::RectTransform> lastTargetTransform;
    engine::Ref<engine::Canvas> lastTargetCanvas;
    engine::Vector2 mOffset;
    engine::Color pointerChildColor{0, 0, 0, 1};
    engine::Color pointerChildColorT{1, 1, 1, 0};
    engine::Color pointerChildCurrentColor;
    engine::Color descColor{1, 1, 1, 1};
    engine::Color descColorT{1, 1, 1, 0};
    engine::Color descCurrentColor;
    Pointer getPointer;
    int32_t getPi = 0;

    // The overlay in use; else the first one in the loaded scenes, registered now; else null.
    static TutorialView* Instance();

    // Highlights `targetTransform` (a control on `targetCanvas`) with the pointer style
    // `pointerType`, shifted by `offset` canvas units, and shows `msg` beside it. Throws
    // TutorialPointerNotFound when there is no record of that style.
    void Open(engine::Canvas& targetCanvas, engine::RectTransform& targetTransform,
              TutorialPointerType pointerType, engine::Vector2 offset, const std::string& msg);
    // Hides the click blocker, the pointer, the ripple, the description and its arrow.
    void Close();

    void ToggleDescription(bool status);
    void TogglePointer(bool status);
    void SetPointerArea(engine::Canvas& targetCanvas, engine::RectTransform& targetTransform,
                        TutorialPointerType pointerType);
    void SetVisiblityOfPointer(bool status);
    void SetAreaDescription(const std::string& description);
    void SetVisibilityOfDescription(bool status);
    void ToggleSkipTutorialButton(bool status);
    void ToggleGameTutorialSkipButton(bool status);
    void UpdateDescriptionPanelPosition();
    void UpdatePointerPosition();
    // The first record of `pointerType`; throws TutorialPointerNotFound when there is none.
    Pointer GetPointerByType(TutorialPointerType pointerType);

    // Waits `time` seconds of real time, then runs `action` once.
    static engine::Routine RealtimeInvoke(std::function<void()> action, float time);

    void Awake() override;
    void Start() override;

private:
    // A delayed placement's routine. A copy of the overlay (an instance of a template) has
    // none waiting, so copies start empty.
    struct Placement {
        engine::RoutineId id = 0;
        Placement() = default;
        Placement(const Placement&) {}
        Placement& operator=(const Placement&) {
            id = 0;
            return *this;
        }
    };

    void Register();
    // Starts `step` after POINTER_DELAY, replacing the one still waiting in `slot`.
    void SchedulePlacement(Placement& slot, void (TutorialView::*step)());
    void CancelPlacement(Placement& slot);

    static engine::Ref<TutorialView> sInstance;

    Placement pointerPlacement_;
    Placement descriptionPlacement_;
};

}  // namespace Tarnwick::Tutorial
