#include "platform/engine/ui/Screen.h"

#include <algorithm>
#include <atomic>

#include "platform/engine/World.h"
#include "platform/engine/ui/UISystem.h"

namespace engine {

namespace {
// Written by the window layer and tests on the main loop; other threads (ad overlays, logging)
// may read a whole value.
auto& S() { return World::Get().state().screen; }

void Relayout() {
    if (!World::Exists()) return;
    if (UISystem* ui = World::Get().FindSystem<UISystem>()) ui->RefreshCanvases();
}
}  // namespace

int Screen::width() {
    return S().width.load();
}
int Screen::height() {
    return S().height.load();
}
float Screen::dpi() {
    return S().dpi.load();
}
bool Screen::fullScreen() {
    return S().fullScreen.load();
}
uint64_t Screen::version() {
    return S().version.load();
}

void Screen::SetResolution(int width, int height) {
    width = std::max(1, width);
    height = std::max(1, height);
    if (width == S().width.load() && height == S().height.load()) return;
    S().width = width;
    S().height = height;
    ++S().version;
    Relayout();
}

void Screen::SetDpi(float dpi) {
    S().dpi = std::max(0.0f, dpi);
}
void Screen::SetFullScreen(bool fullScreen) {
    S().fullScreen = fullScreen;
}

}  // namespace engine
