#pragma once
#include <cstdint>
#include <vector>

#include "platform/engine/MeshRenderer.h"

namespace render {

struct MeshVertex {
    float position[3];
    float normal[3];
    float uv[2];
};

// Triangle list of a primitive: unit size, centred on the origin. Front faces wind clockwise
// when seen from outside, as the engine's left-handed axes make them appear on screen.
struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices;

    // `capsuleAspect` is height / diameter of a capsule as it will be scaled, so that its ends
    // stay round; other primitives ignore it.
    static MeshData Make(engine::PrimitiveMesh kind, float capsuleAspect = 2.0f);
    static MeshData Box();
    static MeshData Plane();
    static MeshData SpriteQuad();  // x and y within ±0.5, facing -z: sprites and ground blobs
    static MeshData Cylinder(int segments = 24);
    static MeshData Cone(int segments = 24);
    static MeshData Sphere(int segments = 24, int rings = 16);
    static MeshData Capsule(float aspect, int segments = 24, int rings = 8);
    static MeshData Arch(int segments = 14, float thickness = 0.06f);
};

}  // namespace render
