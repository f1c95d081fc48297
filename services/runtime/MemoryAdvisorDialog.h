#pragma once
#include <cstdint>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"
#include "services/runtime/MemoryAdvisor.h"

namespace engine {
class Canvas;
}

namespace Tarnwick::Quality {

// Shows `panel` (a warning with an OK button that quits the app) when the memory state becomes
// critical. It does not hide the panel again.
class MemoryAdvisorDialog : public engine::Behaviour {
public:
    engine::Ref<engine::SceneObject> panel;

    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void OnOkBtnClicked();

    // Scene content: a dialog with an inactive warning panel on `canvas`, its OK button bound to
    // OnOkBtnClicked. Returns the dialog (on the panel's parent object, which stays active).
    static MemoryAdvisorDialog* Build(engine::Canvas& canvas);

private:
    void OnMemoryStateChanged(MemoryAdvisor::MemoryState state, int64_t avlRam);
};

}  // namespace Tarnwick::Quality
