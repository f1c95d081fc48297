/*
 * Guides the player through the showroom by pointing the tutorial overlay at one button after
 * another. The Guide coroutine attaches the overlay's listeners, then for each step calls Show,
 * which opens the overlay on a button and clears tapped_, and waits until OnTap sets it. A step
 * whose button is hidden is passed over. The end of Guide, the exit tap and Skip all lead to
 * Finish, which stores the done flag and detaches the listeners. OnDestroy detaches them without
 * storing, so an unfinished guide runs again next time.
 */
#include "game/shell/ShowroomTutorial.h"

#include "game/shell/CarSelectionScreen.h"
#include "game/shell/GameKeys.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Settings.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/RectTransformUtility.h"
#include "platform/engine/ui/Screen.h"
#include "platform/engine/ui/Text.h"
#include "services/tutorial/TutorialPointerNotFound.h"
#include "services/tutorial/TutorialView.h"

using Tarnwick::Tutorial::TutorialPointerType;
using Tarnwick::Tutorial::TutorialView;

namespace {

// The whole hierarchy must be active: a button under a hidden parent counts as hidden.
bool Shown(const engine::Button* button) {
    return button && button->gameObject()->activeInHierarchy();
}

engine::Button* OverlayButton(const TutorialView* view) {
    return view ? view->gameObject()->GetComponent<engine::Button>() : nullptr;
}

}  // namespace

bool ShowroomTutorial::IsDone() {
    return engine::Settings::GetInt(kDoneKey, 0) == 1;
}

void ShowroomTutorial::Start() {
    if (IsDone()) {
        step_ = Step::Done;
        return;
    }
    StartCoroutine(Guide(), "Guide");
}

void ShowroomTutorial::OnDestroy() {
    StopListening();
}

engine::Routine ShowroomTutorial::Guide() {
    co_await engine::WaitForSecondsRealtime(startDelay);
    // A view that is already set wins over the shared instance; the choice is stored in view
    // because Show, Update and Finish read it from there.
    TutorialView* overlay = view ? view.get() : TutorialView::Instance();
    if (!overlay) co_return;  // a showroom without the overlay: nothing to guide with
    view = overlay;
    if (engine::Button* tap = OverlayButton(overlay)) {
        tap->onClick.AddListener({this, &ShowroomTutorial::OnBlockedTap});
        overlayListened_ = tap;
    }
    if (engine::Button* skip = overlay->skipTutorialButton.get()) {
        skip->onClick.AddListener({this, &ShowroomTutorial::Skip});
        skipListened_ = skip;
    }
    overlay->ToggleSkipTutorialButton(true);

    // Browsing comes up only while the buy button is hidden. One tap on the browse button ends the
    // step, whatever vehicle is shown then.
    if (!Shown(buyButton.get()) && Show(browseButton.get(), TutorialPointerType::Default, browseMessage)) {
        step_ = Step::Browse;
        co_await engine::WaitUntil([this] { return tapped_; });
    }
    // Checked afresh, as browsing may have brought the buy button up. Visible but too dear leads
    // to the earn step, visible and affordable to the buy step; if it is still hidden, Show
    // returns false and neither step runs.
    if (Shown(buyButton.get()) && !CanAffordOnShow()) {
        if (Show(backButton.get(), TutorialPointerType::Default, earnMessage)) {
            step_ = Step::Earn;
            co_await engine::WaitUntil([this] { return tapped_; });
        }
    } else if (Show(buyButton.get(), TutorialPointerType::ShopBuy, buyMessage)) {
        step_ = Step::Buy;
        co_await engine::WaitUntil([this] { return tapped_; });
    }
    if (Show(exitButton.get(), TutorialPointerType::ShopExit, exitMessage)) {
        step_ = Step::Exit;
        co_await engine::WaitUntil([this] { return tapped_; });
    }
    Finish();
}

// Returns true only when the overlay is open on the target and OnTap is attached to it. On false
// the caller must not wait, since no tap would set tapped_.
bool ShowroomTutorial::Show(engine::Button* target, TutorialPointerType type, const std::string& message) {
    TutorialView* overlay = view.get();
    if (!overlay || !Shown(target)) return false;
    engine::RectTransform* rect = engine::RectTransform::Of(target->transform());
    engine::Canvas* canvas = overlay->gameObject()->GetComponentInParent<engine::Canvas>();
    engine::RectTransform* canvasRect = canvas ? canvas->rectTransform() : nullptr;
    if (!rect || !canvasRect) return false;

    // The overlay centres its frame on the target's pivot; controls hung from a corner have
    // their pivot there, so the offset moves the frame onto the control's centre.
    const auto corners = rect->GetWorldCorners();
    // The midpoint of two opposite corners. With corners (100, 100) and (300, 200) the centre is
    // (200, 150); a pivot at (300, 200) then gives an offset of (-100, -50), if canvas units equal
    // pixels.
    const engine::Vector3 centre = (corners[0] + corners[2]) * 0.5f;
    const engine::Vector3 pivot = rect->position();
    engine::Vector2 centreLocal, pivotLocal;
    // Both points are converted to the canvas's local space before subtracting, so the offset is
    // in canvas units, not screen pixels.
    engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(*canvasRect, {centre.x, centre.y},
                                                                     nullptr, centreLocal);
    engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(*canvasRect, {pivot.x, pivot.y}, nullptr,
                                                                     pivotLocal);

    // Detached before the next step begins; otherwise a tap on the earlier button would complete
    // the new step.
    if (engine::Button* previous = targetListened_.get())
        previous->onClick.RemoveListener({this, &ShowroomTutorial::OnTap});
    targetListened_ = nullptr;
    // Left set from the last step, this would let the next wait pass at once.
    tapped_ = false;
    try {
        overlay->Open(*canvas, *rect, type, centreLocal - pivotLocal, message);
    } catch (const Tarnwick::Tutorial::TutorialPointerNotFound& e) {
        engine::Log::Error(std::string("ShowroomTutorial: ") + e.what());
        return false;
    }
    // Attached only after Open has succeeded, so a failed step leaves no listener behind.
    target->onClick.AddListener({this, &ShowroomTutorial::OnTap});
    targetListened_ = target;
    message_ = message;
    return true;
}

// Without a screen to ask, the vehicle counts as affordable and the guide goes on to the buy step.
// Cash equal to the price is enough.
bool ShowroomTutorial::CanAffordOnShow() const {
    const CarSelectionScreen* shop = screen.get();
    return !shop ||
           engine::Settings::GetInt(GameKeys::kCash, 0) >= CarSelectionScreen::PriceOf(shop->selectedIndex);
}

void ShowroomTutorial::OnBlockedTap() {
    // The overlay took a tap meant for something else: say so, and point again.
    TutorialView* overlay = view.get();
    if (!overlay || step_ == Step::Idle || step_ == Step::Done) return;
    ++blockedTaps_;
    // Built from the stored message, not from the label's current text, so repeated taps do not
    // pile up the note.
    if (engine::Text* text = overlay->descriptionText.get()) text->text = message_ + "\n\n" + blockedMessage;
    if (engine::RectTransform* ripple = overlay->rippleTf.get();
        ripple && ripple->gameObject()->activeSelf()) {
        // Switching the object off and on enables it anew for each blocked tap.
        ripple->gameObject()->SetActive(false);
        ripple->gameObject()->SetActive(true);
    }
}

void ShowroomTutorial::Update() {
    // A new window size moves the control: move the highlight and its note with it, unless the
    // overlay is still placing them (its click blocker is up meanwhile).
    const int w = engine::Screen::width(), h = engine::Screen::height();
    // A width of 0 means no size has been recorded yet, so the first frame does not count as a
    // resize.
    const bool resized = (w != screenWidth_ || h != screenHeight_) && screenWidth_ != 0;
    screenWidth_ = w;
    screenHeight_ = h;
    TutorialView* overlay = view.get();
    if (!resized || !overlay || step_ == Step::Idle || step_ == Step::Done) return;
    if (overlay->clickBlocker && overlay->clickBlocker->activeSelf()) return;
    overlay->UpdatePointerPosition();
    overlay->UpdateDescriptionPanelPosition();
}

void ShowroomTutorial::OnTap() {
    tapped_ = true;
    // Tapping the exit leaves the showroom at the next frame: the guide is over already.
    if (step_ == Step::Exit) Finish();
}

void ShowroomTutorial::Skip() {
    // Guide is stopped first, so it cannot open a further step after the overlay has closed.
    StopAllCoroutines();
    Finish();
}

void ShowroomTutorial::Finish() {
    // After the exit tap has finished the guide, the waiting coroutine may still resume and call
    // this again; the second call does nothing.
    if (step_ == Step::Done) return;
    step_ = Step::Done;
    engine::Settings::SetInt(kDoneKey, 1);
    StopListening();
    if (TutorialView* overlay = view.get()) {
        overlay->Close();
        overlay->ToggleSkipTutorialButton(false);
    }
}

void ShowroomTutorial::StopListening() {
    // Each reference is checked, because a button may be destroyed before this component. Clearing
    // them afterwards lets OnDestroy call this again after Finish without effect.
    if (engine::Button* b = targetListened_.get())
        b->onClick.RemoveListener({this, &ShowroomTutorial::OnTap});
    if (engine::Button* b = overlayListened_.get())
        b->onClick.RemoveListener({this, &ShowroomTutorial::OnBlockedTap});
    if (engine::Button* b = skipListened_.get()) b->onClick.RemoveListener({this, &ShowroomTutorial::Skip});
    targetListened_ = nullptr;
    overlayListened_ = nullptr;
    skipListened_ = nullptr;
}
