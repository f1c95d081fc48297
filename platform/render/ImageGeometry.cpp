#include "platform/render/ImageGeometry.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Mathf.h"

namespace render::image_geometry {

namespace {

void Quad(std::vector<Triangle>& out, float x0, float y0, float x1, float y1) {
    if (x1 <= x0 || y1 <= y0) return;
    out.push_back({engine::Vector2{x0, y0}, engine::Vector2{x1, y0}, engine::Vector2{x1, y1}});
    out.push_back({engine::Vector2{x0, y0}, engine::Vector2{x1, y1}, engine::Vector2{x0, y1}});
}

// Where the ray from the centre at `angle` (radians, counter-clockwise from +x) leaves the
// unit square.
engine::Vector2 OnSquare(float angle) {
    float c = std::cos(angle), s = std::sin(angle);
    float t = 0.5f / std::max(std::fabs(c), std::fabs(s));
    return {0.5f + c * t, 0.5f + s * t};
}
}  // namespace

std::vector<Triangle> Filled(Fill method, int origin, bool clockwise, float amount) {
    std::vector<Triangle> out;
    Filled(method, origin, clockwise, amount, out);
    return out;
}

void Filled(Fill method, int origin, bool clockwise, float amount, std::vector<Triangle>& out) {
    out.clear();
    amount = std::clamp(amount, 0.0f, 1.0f);
    if (amount <= 0) return;
    switch (method) {
        case Fill::Horizontal:
            if (origin == 1)
                Quad(out, 1 - amount, 0, 1, 1);
            else
                Quad(out, 0, 0, amount, 1);
            return;
        case Fill::Vertical:
            if (origin == 1)
                Quad(out, 0, 1 - amount, 1, 1);
            else
                Quad(out, 0, 0, 1, amount);
            return;
        case Fill::Radial360:
            break;
    }
    if (amount >= 1) {
        Quad(out, 0, 0, 1, 1);
        return;
    }
    // Start direction by origin: bottom, right, top, left.
    const float starts[4] = {-engine::Mathf::PI / 2, 0, engine::Mathf::PI / 2, engine::Mathf::PI};
    const float start = starts[std::clamp(origin, 0, 3)];
    const float sweep = amount * 2 * engine::Mathf::PI * (clockwise ? -1.0f : 1.0f);
    // Fan through the start, every square corner passed and the end, so that the edge follows
    // the square exactly. A sweep of at most one turn passes at most four corners, so the fan
    // needs no heap storage (filled images draw every frame).
    const float dir = clockwise ? -1.0f : 1.0f;
    std::array<float, 17> corners{};
    size_t cornerCount = 0;
    for (int k = -8; k <= 8; ++k) {
        float corner = engine::Mathf::PI / 4 + k * engine::Mathf::PI / 2;
        float rel = (corner - start) * dir;
        if (rel > 1e-5f && rel < std::fabs(sweep) - 1e-5f) corners[cornerCount++] = rel;
    }
    std::sort(corners.begin(), corners.begin() + static_cast<std::ptrdiff_t>(cornerCount));
    const engine::Vector2 centre{0.5f, 0.5f};
    float from = start;
    for (size_t i = 0; i < cornerCount; ++i) {
        const float to = start + corners[i] * dir;
        out.push_back({centre, OnSquare(from), OnSquare(to)});
        from = to;
    }
    out.push_back({centre, OnSquare(from), OnSquare(start + sweep)});
}

std::array<float, 4> PreserveAspect(float aspect, float rectAspect) {
    if (aspect <= 0 || rectAspect <= 0) return {0, 0, 1, 1};
    if (aspect > rectAspect) {
        float h = rectAspect / aspect;  // full width, less height
        return {0, (1 - h) / 2, 1, (1 + h) / 2};
    }
    float w = aspect / rectAspect;
    return {(1 - w) / 2, 0, (1 + w) / 2, 1};
}

void Tiles(float tileW, float tileH, int maxTiles, std::vector<Tile>& out) {
    out.clear();
    if (tileW <= 0 || tileH <= 0) return;
    // Tiny tiles would mean millions of quads; past the limit they grow.
    float nx = std::ceil(1.0f / tileW), ny = std::ceil(1.0f / tileH);
    if (nx * ny > maxTiles) {
        float k = std::sqrt(nx * ny / maxTiles);
        tileW *= k;
        tileH *= k;
    }
    for (float y = 0; y < 1 - 1e-6f; y += tileH) {
        float y1 = std::min(1.0f, y + tileH);
        for (float x = 0; x < 1 - 1e-6f; x += tileW) {
            float x1 = std::min(1.0f, x + tileW);
            out.push_back({x, y, x1, y1, 0, 0, (x1 - x) / tileW, (y1 - y) / tileH});
        }
    }
}

}  // namespace render::image_geometry
