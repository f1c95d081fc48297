#pragma once

namespace app {

// Appends "render-bench" to the build list: 300 boxes under a camera and a light, and a canvas
// of 100 elements, for measuring the window's frame rate
// (rickshaw --scene render-bench --frames 600 --uncapped).
void AddRenderBenchScene();

}  // namespace app
