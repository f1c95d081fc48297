/*
 * Reads and writes the screen metrics held in the current world's state, and refreshes the
 * canvases when the size changes.
 */
#include "platform/engine/ui/Screen.h"

#include <algorithm>
#include <atomic>

#include "platform/engine/EngineState.h"
#include "platform/engine/api/CurrentWorld.h"
#include "platform/engine/ui/UISystem.h"

namespace engine {

namespace {
// Written by the window layer and tests on the main loop; other threads (ad overlays, logging)
// may read a whole value.
auto& Metrics() {
    return CurrentWorld::State().screen;
}

// Does nothing without a world or a UISystem, so a size can be set before there is any UI.
void Relayout() {
    if (!CurrentWorld::Exists()) return;
    if (UISystem* ui = CurrentWorld::FindSystem<UISystem>()) ui->RefreshCanvases();
}
}  // namespace

int Screen::width() {
    return Metrics().width.load();
}
int Screen::height() {
    return Metrics().height.load();
}
float Screen::dpi() {
    return Metrics().dpi.load();
}
bool Screen::fullScreen() {
    return Metrics().fullScreen.load();
}
uint64_t Screen::version() {
    return Metrics().version.load();
}

void Screen::SetResolution(int width, int height) {
    // Each dimension is at least one pixel, so zero or negative sizes are never stored.
    width = std::max(1, width);
    height = std::max(1, height);
    if (width == Metrics().width.load() && height == Metrics().height.load()) return;
    Metrics().width = width;
    Metrics().height = height;
    // Size and version are stored before Relayout, so the refresh sees the new values.
    ++Metrics().version;
    Relayout();
}

void Screen::SetDpi(float dpi) {
    Metrics().dpi = std::max(0.0f, dpi);
}
void Screen::SetFullScreen(bool fullScreen) {
    Metrics().fullScreen = fullScreen;
}

}  // namespace engine
