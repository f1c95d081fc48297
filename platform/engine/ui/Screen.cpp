#include "platform/engine/ui/Screen.h"

#include <algorithm>
#include <atomic>

#include "platform/engine/ResetRegistry.h"
#include "platform/engine/World.h"
#include "platform/engine/ui/UISystem.h"

namespace engine {

namespace {
// Written by the window layer and tests on the main loop; atomics so that other threads
// (ad overlays, logging) may read a whole value.
std::atomic<int> gWidth{Screen::kDefaultWidth};
std::atomic<int> gHeight{Screen::kDefaultHeight};
std::atomic<float> gDpi{Screen::kDefaultDpi};
std::atomic<bool> gFullScreen{false};
std::atomic<uint64_t> gVersion{1};

const bool gReset = ResetRegistry::Add([] {
    gWidth = Screen::kDefaultWidth;
    gHeight = Screen::kDefaultHeight;
    gDpi = Screen::kDefaultDpi;
    gFullScreen = false;
    ++gVersion;
});

void Relayout() {
    if (!World::Exists()) return;
    if (UISystem* ui = World::Get().FindSystem<UISystem>()) ui->RefreshCanvases();
}
}  // namespace

int Screen::width() {
    return gWidth.load();
}
int Screen::height() {
    return gHeight.load();
}
float Screen::dpi() {
    return gDpi.load();
}
bool Screen::fullScreen() {
    return gFullScreen.load();
}
uint64_t Screen::version() {
    return gVersion.load();
}

void Screen::SetResolution(int width, int height) {
    (void)gReset;
    width = std::max(1, width);
    height = std::max(1, height);
    if (width == gWidth.load() && height == gHeight.load()) return;
    gWidth = width;
    gHeight = height;
    ++gVersion;
    Relayout();
}

void Screen::SetDpi(float dpi) {
    gDpi = std::max(0.0f, dpi);
}
void Screen::SetFullScreen(bool fullScreen) {
    gFullScreen = fullScreen;
}

}  // namespace engine
