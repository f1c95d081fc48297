#pragma once

namespace render {

struct Painter;

// The app utility class's toast: one line in a dark pill above the bottom edge, fading out
// over its last moments.
class ToastLayer {
public:
    void Draw(Painter& p) const;
};

}  // namespace render
