#pragma once
#include <cstdint>
#include <string>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Vector2.h"
#include "platform/engine/Vector3.h"

namespace engine {

class RectTransform;

// A screen-space overlay canvas. A root canvas (one with no canvas above it) drives its own
// RectTransform: the rectangle covers the screen in canvas units, scaled by scaleFactor() and
// centred on the screen, so world space under it is screen pixels. With ScaleWithScreenSize
// the scale follows the screen against the reference resolution (1920 x 1080), weighing width
// against height by matchWidthOrHeight (0 width, 1 height) in log space, as the common canvas
// scaler does; Expand takes the smaller of the two ratios, so the whole reference rectangle fits
// on any screen shape and a layout made for it is never cut off (the canvas grows along the
// longer side); ConstantPixelSize keeps 1 canvas unit = 1 pixel.
// Canvases draw, and take pointer input, in sortingOrder (higher on top; ties in creation
// order). A nested canvas with overrideSorting draws its subtree in its own order; without it
// the subtree is part of the parent canvas.
class Canvas : public Behaviour {
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize, Expand };

    int sortingOrder = 0;
    bool overrideSorting = false;  // nested canvases only

    // A new root canvas object with its RectTransform.
    static Canvas* Create(std::string name = "Canvas");

    Vector2 referenceResolution() const { return referenceResolution_; }
    float matchWidthOrHeight() const { return match_; }
    ScaleMode scaleMode() const { return scaleMode_; }
    void SetMatchWidthOrHeight(float match);  // clamped to 0..1
    void SetScaleMode(ScaleMode mode);

    // Pixels per canvas unit (the root canvas's, for a nested one).
    float scaleFactor() const;
    bool isRootCanvas() const;
    Canvas* rootCanvas();
    RectTransform* rectTransform() const;

    // A world (= screen pixel) point in the canvas rectangle's local space, and back.
    Vector3 WorldToCanvasPoint(Vector3 world) const;
    Vector3 CanvasToWorldPoint(Vector3 local) const;

    // Lays out a root canvas against the current screen; nested canvases do nothing.
    void Refresh();
    // Refreshes every canvas and applies every content size fitter; the UI does this before
    // pointer events and before drawing, the renderer may call it before reading the layout.
    static void ForceUpdateCanvases();

    Canvas() = default;
    Canvas(const Canvas& other);
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    static float ScaleFor(Vector2 screen, Vector2 reference, float match);
    Vector2 referenceResolution_{1920.0f, 1080.0f};
    float match_ = 0.0f;
    ScaleMode scaleMode_ = ScaleMode::ScaleWithScreenSize;
    uint64_t screenVersion_ = UINT64_MAX;
    float appliedScale_ = 1.0f;
    friend class UISystem;
};

}  // namespace engine
