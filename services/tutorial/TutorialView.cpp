/*
 * Points the player at a target on a canvas and places a text panel with an arrow beside it. Open
 * selects the pointer, fills in the text and hides both by alpha; delayed coroutines, one per
 * Placement slot, then position them and make them visible. While a pointer with an image waits
 * for its placement, clickBlocker is active. The delayed steps read what Open left in members,
 * such as currentPointer, mOffset and the last target.
 */
#include "services/tutorial/TutorialView.h"

#include <cmath>

#include "platform/engine/Mathf.h"
#include "platform/engine/ObjectApi.h"
#include "platform/engine/Quaternion.h"
#include "platform/engine/ResetRegistry.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/ContentSizeFitter.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/RectTransformUtility.h"
#include "platform/engine/ui/Screen.h"
#include "platform/engine/ui/Text.h"
#include "services/tutorial/TutorialPointerNotFound.h"

using engine::Rect;
using engine::RectTransform;
using engine::Vector2;
using engine::Vector3;

namespace Tarnwick::Tutorial {

namespace {
constexpr Vector2 kStandartResolution{1920.0f, 1080.0f};

// StandartResolution can be changed at run time, so a world reset puts the default back and a
// changed value does not carry into the next world.
const bool kResetRegistered =
    engine::ResetRegistry::Add([] { TutorialView::StandartResolution = kStandartResolution; });

void SetActive(engine::SceneObject* o, bool status) {
    if (o) o->SetActive(status);
}
template <class T>
void SetActive(const engine::Ref<T>& ref, bool status) {
    if (T* t = ref.get()) t->gameObject()->SetActive(status);
}
// The canvas that lays the panel out on the screen.
engine::Canvas* RootCanvas(const RectTransform& panel) {
    engine::Canvas* canvas = panel.gameObject()->GetComponentInParent<engine::Canvas>();
    return canvas ? canvas->rootCanvas() : nullptr;
}
}  // namespace

Vector2 TutorialView::StandartResolution = kStandartResolution;
engine::Ref<TutorialView> TutorialView::sInstance;

// ---------------------------------------------------------------- registration

TutorialView* TutorialView::Instance() {
    // When no live view is registered, the scene is searched, and a view found there is registered
    // just as Awake would do, which also hides its pointer.
    if (TutorialView* live = sInstance.get()) return live;
    TutorialView* found = engine::FindObjectOfType<TutorialView>();
    if (found) found->Register();
    return found;
}

void TutorialView::Awake() {
    Register();
}

void TutorialView::Start() {
    // Set by the scene; a missing one is named once here.
    Required(descriptionPanel, "descriptionPanel");
    Required(descriptionText, "descriptionText");
    Required(descriptionSizeFitter, "descriptionSizeFitter");
    Required(skipTutorialButton, "skipTutorialButton");
    Required(descriptionArrow, "descriptionArrow");
    Required(gameTutorialSkipButton, "gameTutorialSkipButton");
    Required(rippleTf, "rippleTf");
    Required(clickBlocker, "clickBlocker");
}

void TutorialView::Register() {
    (void)kResetRegistered;
    sInstance = this;
    TogglePointer(false);
}

// ---------------------------------------------------------------- showing and hiding

void TutorialView::Open(engine::Canvas& targetCanvas, RectTransform& targetTransform,
                        TutorialPointerType pointerType, Vector2 offset, const std::string& msg) {
    mOffset = offset;
    ToggleDescription(true);
    SetPointerArea(targetCanvas, targetTransform, pointerType);
    SetAreaDescription(msg);
}

void TutorialView::Close() {
    // A placement still waiting would show the ripple and the mask again after the close.
    CancelPlacement(pointerPlacement_);
    CancelPlacement(descriptionPlacement_);
    SetActive(clickBlocker.get(), false);
    TogglePointer(false);
    ToggleDescription(false);
}

void TutorialView::ToggleDescription(bool status) {
    SetActive(descriptionPanel, status);
    SetActive(descriptionArrow, status);
}

void TutorialView::TogglePointer(bool status) {
    if (currentPointer) SetActive(currentPointer->PointerPanel, status);
    SetActive(rippleTf, status);
}

void TutorialView::ToggleSkipTutorialButton(bool status) {
    SetActive(skipTutorialButton, status);
}

void TutorialView::ToggleGameTutorialSkipButton(bool status) {
    SetActive(gameTutorialSkipButton, status);
}

// ---------------------------------------------------------------- the pointer

TutorialView::Pointer TutorialView::GetPointerByType(TutorialPointerType pointerType) {
    // Returns a copy of the first record with this type; a later duplicate is not reached. The
    // counter and the record are members, so each call overwrites them.
    for (getPi = 0; getPi < static_cast<int32_t>(pointers.size()); ++getPi) {
        getPointer = pointers[getPi];
        if (getPointer.PointerType == pointerType) return getPointer;
    }
    throw TutorialPointerNotFound(pointerType);
}

void TutorialView::SetPointerArea(engine::Canvas& targetCanvas, RectTransform& targetTransform,
                                  TutorialPointerType pointerType) {
    if (currentPointer) SetActive(currentPointer->PointerPanel, false);
    currentPointer = GetPointerByType(pointerType);
    SetActive(currentPointer->PointerPanel, true);
    // Without an image there is no frame to place, so this returns before raising the blocker,
    // which the scheduled step takes down again.
    if (!currentPointer->PointerImage) return;

    lastTargetTransform = &targetTransform;
    lastTargetCanvas = &targetCanvas;
    SetVisiblityOfPointer(false);
    SetActive(clickBlocker.get(), true);
    SchedulePlacement(pointerPlacement_, &TutorialView::UpdatePointerPosition);
}

void TutorialView::UpdatePointerPosition() {
    engine::Image* image = currentPointer ? currentPointer->PointerImage.get() : nullptr;
    RectTransform* frame = image ? image->rectTransform() : nullptr;
    RectTransform* target = lastTargetTransform.get();
    engine::Canvas* canvas = lastTargetCanvas.get();

    // A target that went away meanwhile leaves the frame where it was; the overlay still
    // finishes opening so that the screen is not left blocked.
    if (frame && target) {
        const Rect size = target->rect();
        frame->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, size.width);
        frame->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, size.height);
        RectTransform* canvasRect = canvas ? canvas->rectTransform() : nullptr;
        Vector2 local;
        // The target's world x and y serve as the screen point, with a null camera, and become a
        // point in the canvas's units. mOffset is added in those units: (100, -40) with an offset
        // of (0, 20) puts the frame at (100, -20).
        const Vector3 world = target->position();
        if (canvasRect && engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(
                              *canvasRect, {world.x, world.y}, nullptr, local)) {
            const float z = frame->localPosition().z;
            frame->SetLocalPosition({local.x + mOffset.x, local.y + mOffset.y, z});
        }
    }
    // Must follow the move above, because the ripple copies the frame's new world position.
    if (RectTransform* ripple = rippleTf.get(); ripple && frame) ripple->SetPosition(frame->position());
    SetVisiblityOfPointer(true);
    SetActive(clickBlocker.get(), false);
}

void TutorialView::SetVisiblityOfPointer(bool status) {
    // The frame is hidden by alpha while its object stays active, so it can be sized and moved
    // unseen. Red, green and blue stay as the members hold them.
    pointerChildColorT.a = 0.0f;
    pointerChildColor.a = DEFAULT_POINTER_ALPHA;
    pointerChildCurrentColor = status ? pointerChildColor : pointerChildColorT;
    SetActive(rippleTf, status);

    engine::Image* frame = currentPointer ? currentPointer->PointerImage.get() : nullptr;
    if (!frame) return;
    const std::string& frameName = frame->gameObject()->name;
    // The search includes inactive children. The frame's own image is left out by name, so a child
    // that shares the name is left out too, as are images that take no raycasts.
    for (engine::Image* image : frame->gameObject()->GetComponentsInChildren<engine::Image>(true))
        if (image->gameObject()->name != frameName && image->raycastTarget)
            image->color = pointerChildCurrentColor;
}

// ---------------------------------------------------------------- the description

void TutorialView::SetAreaDescription(const std::string& description) {
    if (engine::Text* text = descriptionText.get()) text->text = description;
    // The fitter runs after the text is set, so that the panel is sized for the new words before
    // UpdateDescriptionPanelPosition measures it.
    if (engine::ContentSizeFitter* fitter = descriptionSizeFitter.get()) {
        fitter->SetLayoutHorizontal();
        fitter->SetLayoutVertical();
    }
    SetVisibilityOfDescription(false);
    SchedulePlacement(descriptionPlacement_, &TutorialView::UpdateDescriptionPanelPosition);
}

void TutorialView::SetVisibilityOfDescription(bool status) {
    // Image and text both become white, opaque or clear, which replaces any tint they had.
    descColorT = {1, 1, 1, 0};
    descColor = {1, 1, 1, 1};
    descCurrentColor = status ? descColor : descColorT;
    RectTransform* panel = descriptionPanel.get();
    if (!panel) return;
    if (auto* image = panel->gameObject()->GetComponent<engine::Image>()) image->color = descCurrentColor;
    if (auto* text = panel->gameObject()->GetComponentInChildren<engine::Text>(true))
        text->color = descCurrentColor;
}

// Puts the panel on the anchor, then pushes it away by half of both sizes on each axis, so that
// the rectangles meet at a corner. Example at 1920 x 1080, scale 1 and centred pivots: a 100 x 100
// anchor at (1500, 800) sends a 400 x 200 panel down and left to (1250, 650).
void TutorialView::UpdateDescriptionPanelPosition() {
    RectTransform* panel = descriptionPanel.get();
    if (!panel) return;
    // Without an anchor the panel starts from where it is and shifts by half its own size.
    RectTransform* place = currentPointer ? currentPointer->PlaceForDescription.get() : nullptr;
    const Rect placeRect = place ? place->rect() : Rect{};
    if (place) panel->SetPosition(place->position());

    // Towards the screen's centre, on both axes; a panel exactly at the centre goes up and right.
    const float screenW = static_cast<float>(engine::Screen::width());
    const float screenH = static_cast<float>(engine::Screen::height());
    const Vector3 start = panel->position();
    const Vector3 v = start.y > screenH / 2.0f ? Vector3::down() : Vector3::up();
    const Vector3 h = start.x > screenW / 2.0f ? Vector3::left() : Vector3::right();
    // Rectangle sizes are in canvas units, which the canvas turns into pixels by one factor on
    // both axes. Scaling x by the width and y by the height against the reference apart
    // (which agree only on a 16:9 screen) parted the arrow from the panel on other shapes.
    float sy = screenH / StandartResolution.y;
    float sx = screenW / StandartResolution.x;
    if (const engine::Canvas* canvas = RootCanvas(*panel)) sx = sy = canvas->scaleFactor();

    const Rect panelRect = panel->rect();
    panel->SetPosition(panel->position() + v * (sy * (panelRect.height / 2.0f + placeRect.height / 2.0f)));
    panel->SetPosition(panel->position() + h * (sx * (panelRect.width / 2.0f + placeRect.width / 2.0f)));

    if (RectTransform* arrow = descriptionArrow.get()) {
        const Rect arrowRect = arrow->rect();
        arrow->SetPosition(panel->position());
        // The arrow goes from the panel's centre back towards the anchor. In the example a 40 x 40
        // arrow moves up 120 and right 220 to (1470, 770), just outside the panel's corner.
        arrow->SetPosition(arrow->position() -
                           v * (sy * (panelRect.height / 2.0f + arrowRect.height / 2.0f)));
        arrow->SetPosition(arrow->position() - h * (sx * (panelRect.width / 2.0f + arrowRect.width / 2.0f)));
        // Turn the arrow's up axis towards the anchor (a turn about the screen's normal).
        const Vector3 anchor = place ? place->position() : start;
        const Vector3 toAnchor = (anchor - arrow->position()).normalized();
        // An arrow exactly on the anchor has no direction and keeps its rotation. Otherwise the
        // angle runs counterclockwise from up: the example's anchor lies up and right by equal
        // amounts, which gives -45 degrees.
        if (toAnchor.sqrMagnitude() > 0.0f) {
            const float degrees = std::atan2(-toAnchor.x, toAnchor.y) * engine::Mathf::Rad2Deg;
            arrow->SetRotation(engine::Quaternion::AngleAxis(degrees, Vector3::forward()));
        }
    }
    SetVisibilityOfDescription(true);
}

// ---------------------------------------------------------------- delays

engine::Routine TutorialView::RealtimeInvoke(std::function<void()> action, float time) {
    // The parameters are taken by value because the coroutine resumes after its caller has
    // returned, when a reference could dangle.
    co_await engine::WaitForSecondsRealtime(time);
    if (action) action();
}

void TutorialView::SchedulePlacement(Placement& slot, void (TutorialView::*step)()) {
    // A slot holds at most one waiting step, so a second Open within the delay replaces the first
    // placement. The lambda keeps the slot's address, so the slot must outlive the routine.
    CancelPlacement(slot);
    Placement* pending = &slot;
    slot.id = StartCoroutine(RealtimeInvoke(
                                 [this, pending, step] {
                                     // Cleared before the step runs, so that a step which
                                     // schedules again would keep its new id, and a later cancel
                                     // does not stop a routine that has already fired.
                                     pending->id = 0;
                                     (this->*step)();
                                 },
                                 POINTER_DELAY),
                             "RealtimeInvoke");
}

void TutorialView::CancelPlacement(Placement& slot) {
    // An id of 0 means nothing is waiting, so cancelling an idle slot does nothing.
    if (slot.id != 0) StopCoroutine(slot.id);
    slot.id = 0;
}

}  // namespace Tarnwick::Tutorial
