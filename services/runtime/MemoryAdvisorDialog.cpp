/*
 * Shows a blocking low-memory warning whose only button quits the app. Build creates the whole
 * widget tree in code and leaves the panel hidden. The dialog listens to the advisor's event while
 * it is enabled, and its start checks the last measured state, which covers a change that happened
 * earlier. Nothing here hides the panel again once it is shown.
 */
#include "services/runtime/MemoryAdvisorDialog.h"

#include "platform/engine/Application.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"

namespace Tarnwick::Quality {

void MemoryAdvisorDialog::Start() {
    // Set by the scene; a missing one is named once here.
    Required(panel, "panel");
    // A state that turned critical before this screen opened is told no more: the warning shows
    // as the screen opens.
    if (MemoryAdvisor::Instance()->GetMemoryState(false) == MemoryAdvisor::MemoryState::Critical && panel)
        panel->SetActive(true);
}

// Paired with OnDisable: the advisor's static event holds a pointer to this dialog, so the
// listener must be gone before the dialog is.
void MemoryAdvisorDialog::OnEnable() {
    MemoryAdvisor::AddOnMemoryStateChanged({this, &MemoryAdvisorDialog::OnMemoryStateChanged});
}

void MemoryAdvisorDialog::OnDisable() {
    MemoryAdvisor::RemoveOnMemoryStateChanged({this, &MemoryAdvisorDialog::OnMemoryStateChanged});
}

// Reacts to the critical state alone; a later improvement leaves the warning on screen.
void MemoryAdvisorDialog::OnMemoryStateChanged(MemoryAdvisor::MemoryState state, int64_t) {
    if (state == MemoryAdvisor::MemoryState::Critical && panel) panel->SetActive(true);
}

void MemoryAdvisorDialog::OnOkBtnClicked() {
    engine::Application::Quit();
}

namespace {

engine::Text* AddText(engine::Transform* parent, const char* name, const char* text, int fontSize) {
    engine::RectTransform* rt = engine::RectTransform::Create(name, parent);
    auto* t = rt->gameObject()->AddComponent<engine::Text>();
    t->text = text;
    t->fontSize = fontSize;
    t->alignment = engine::TextAnchor::MiddleCenter;
    // Texts take no taps, so a tap on the button's label reaches the button beneath it.
    t->raycastTarget = false;
    return t;
}

}  // namespace

// The dialog component sits on the root and not on the panel: the root stays active, so the
// component can listen while the panel is hidden.
MemoryAdvisorDialog* MemoryAdvisorDialog::Build(engine::Canvas& canvas) {
    engine::RectTransform* root = engine::RectTransform::Create("MemoryAdvisorDialog", canvas.transform());
    root->Stretch();
    auto* dialog = root->gameObject()->AddComponent<MemoryAdvisorDialog>();

    // The panel covers the screen so that nothing behind it takes a tap.
    engine::RectTransform* panel = engine::RectTransform::Create("MemoryWarningPanel", root);
    panel->Stretch();
    panel->gameObject()->AddComponent<engine::Image>()->color = engine::Color(0, 0, 0, 0.75f);

    engine::RectTransform* box = engine::RectTransform::Create("Box", panel);
    // The insets below are worked out for this size. Across, the title takes 40 + 820 and leaves
    // 40 of the 900, the message 60 + 780 and leaves 60. Down, the title covers 30 to 110, the
    // message 130 to 300 and the button 320 to 420 of the 460. A change of the box size means
    // adjusting them together.
    box->SetSizeDelta({900, 460});
    box->gameObject()->AddComponent<engine::Image>()->color = engine::Color(0.16f, 0.17f, 0.2f, 1);

    engine::Text* title = AddText(box, "Title", "Low memory", 56);
    title->rectTransform()->SetInsetAndSizeFromParentEdge(engine::RectTransform::Edge::Top, 30, 80);
    title->rectTransform()->SetInsetAndSizeFromParentEdge(engine::RectTransform::Edge::Left, 40, 820);
    engine::Text* message =
        AddText(box, "Message",
                "Your device is running out of memory. Close other apps and start the game again.", 36);
    message->rectTransform()->SetInsetAndSizeFromParentEdge(engine::RectTransform::Edge::Top, 130, 170);
    message->rectTransform()->SetInsetAndSizeFromParentEdge(engine::RectTransform::Edge::Left, 60, 780);

    engine::RectTransform* ok = engine::RectTransform::Create("OkButton", box);
    ok->SetInsetAndSizeFromParentEdge(engine::RectTransform::Edge::Bottom, 40, 100);
    // Sets only the width and keeps the anchors, which leaves the button centred if they are at
    // the middle.
    ok->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Horizontal, 300);
    ok->gameObject()->AddComponent<engine::Image>()->color = engine::Color(0.95f, 0.62f, 0.1f, 1);
    auto* button = ok->gameObject()->AddComponent<engine::Button>();
    button->onClick.AddPersistentListener(dialog, &MemoryAdvisorDialog::OnOkBtnClicked);
    AddText(ok, "Label", "OK", 44)->rectTransform()->Stretch();

    // Hidden last, once its children exist; the warning appears only through SetActive(true) in
    // Start or in the event handler.
    panel->gameObject()->SetActive(false);
    // Has to be set before Start runs, since Start requires the panel and may show it at once.
    dialog->panel = panel->gameObject();
    return dialog;
}

}  // namespace Tarnwick::Quality
