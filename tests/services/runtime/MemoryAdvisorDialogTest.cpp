/*
 * Drives the low-memory dialog through the advisor: a test sets a device profile, asks for a fresh
 * measurement, and looks at the panel. The dialog is built once per test and starts with its panel
 * hidden. A critical state shows the panel, and its button asks the application to quit.
 */
#include <gtest/gtest.h>

#include "platform/android.h"
#include "platform/app_services.h"
#include "platform/engine.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/UIAutomation.h"
#include "services/runtime/MemoryAdvisor.h"
#include "services/runtime/MemoryAdvisorDialog.h"
#include "tests/support/Harness.h"

using Tarnwick::Quality::MemoryAdvisor;
using Tarnwick::Quality::MemoryAdvisorDialog;

namespace {

// The heap figures are fixed at 25 of at most 100 MB in use, so the available memory alone decides
// the state.
void UseAvailableMemory(double mb) {
    android::DeviceProfile p;
    p.availableMemoryMB = mb;
    p.heapMaxMB = 100;
    p.heapTotalMB = 50;
    p.heapFreeMB = 25;
    android::DeviceProfile::Set(p);
}

class MemoryAdvisorDialogTest : public ::testing::Test {
protected:
    engine::testing::Harness h;
    MemoryAdvisor* advisor = nullptr;
    MemoryAdvisorDialog* dialog = nullptr;

    void SetUp() override {
        // The long delay keeps a remote report from changing the thresholds during a test.
        app_services::App::SetDependencyCheckDelay(std::chrono::hours(1));
        UseAvailableMemory(4000);
        advisor = MemoryAdvisor::Instance();
        dialog = MemoryAdvisorDialog::Build(*engine::Canvas::Create("Canvas"));
        // Lets the built objects start before a test changes the memory.
        h.Frame();
    }
};

// Steps through 120, 90 and 4000 MB: only the critical 90 opens the panel, and recovery does not
// close it.
TEST_F(MemoryAdvisorDialogTest, CriticalStateShowsThePanelAndOtherStatesLeaveItAsItIs) {
    ASSERT_TRUE(dialog->panel);
    EXPECT_FALSE(dialog->panel->activeSelf());
    UseAvailableMemory(120);  // approaching the limit
    advisor->GetMemoryState(true);
    EXPECT_FALSE(dialog->panel->activeSelf());
    UseAvailableMemory(90);
    advisor->GetMemoryState(true);
    EXPECT_TRUE(dialog->panel->activeSelf());
    UseAvailableMemory(4000);
    advisor->GetMemoryState(true);
    EXPECT_TRUE(dialog->panel->activeSelf());  // not hidden again
}

TEST_F(MemoryAdvisorDialogTest, OkButtonQuitsTheApp) {
    UseAvailableMemory(90);
    advisor->GetMemoryState(true);
    h.Frame();
    auto* ok = dialog->panel->GetComponentInChildren<engine::Button>();
    ASSERT_NE(ok, nullptr);
    EXPECT_FALSE(engine::Application::quitRequested());
    EXPECT_TRUE(engine::UIAutomation::Press(*ok));
    h.Frame();
    h.Frame();
    EXPECT_TRUE(engine::Application::quitRequested());
}

// Deactivating the dialog must take its handler off the static event, which would otherwise still
// call it.
TEST_F(MemoryAdvisorDialogTest, InactiveDialogDoesNotListen) {
    dialog->gameObject()->SetActive(false);
    UseAvailableMemory(90);
    advisor->GetMemoryState(true);
    EXPECT_FALSE(dialog->panel->activeSelf());
    EXPECT_TRUE(MemoryAdvisor::onMemoryStateChanged.empty());
}

}  // namespace
