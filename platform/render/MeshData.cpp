#include "platform/render/MeshData.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Mathf.h"
#include "platform/engine/Vector3.h"

namespace render {

namespace {
using engine::Vector3;

void Push(MeshData& m, Vector3 p, Vector3 n, float u, float v) {
    m.vertices.push_back({{p.x, p.y, p.z}, {n.x, n.y, n.z}, {u, v}});
}

// Adds the triangle a, b, c wound so that it faces the way its vertex normals point.
void Tri(MeshData& m, uint32_t a, uint32_t b, uint32_t c) {
    Vector3 outward;
    for (uint32_t i : {a, b, c})
        outward += Vector3{m.vertices[i].normal[0], m.vertices[i].normal[1], m.vertices[i].normal[2]};
    const auto& pa = m.vertices[a].position;
    const auto& pb = m.vertices[b].position;
    const auto& pc = m.vertices[c].position;
    Vector3 ab{pb[0] - pa[0], pb[1] - pa[1], pb[2] - pa[2]};
    Vector3 ac{pc[0] - pa[0], pc[1] - pa[1], pc[2] - pa[2]};
    if (Vector3::Dot(Vector3::Cross(ab, ac), outward) >= 0) {
        m.indices.insert(m.indices.end(), {a, b, c});
    } else {
        m.indices.insert(m.indices.end(), {a, c, b});
    }
}

// A quad facing `n`, spanned by the half-axes `u` and `v` around `c`.
void Quad(MeshData& m, Vector3 c, Vector3 u, Vector3 v, Vector3 n) {
    uint32_t base = static_cast<uint32_t>(m.vertices.size());
    Push(m, c - u - v, n, 0, 0);
    Push(m, c + u - v, n, 1, 0);
    Push(m, c + u + v, n, 1, 1);
    Push(m, c - u + v, n, 0, 1);
    Tri(m, base, base + 1, base + 2);
    Tri(m, base, base + 2, base + 3);
}

// A disc of radius 0.5 at height y facing up (+1) or down (-1).
void Cap(MeshData& m, float y, float facing, int segments) {
    Vector3 n{0, facing, 0};
    uint32_t centre = static_cast<uint32_t>(m.vertices.size());
    Push(m, {0, y, 0}, n, 0.5f, 0.5f);
    for (int i = 0; i <= segments; ++i) {
        float a = 2 * engine::Mathf::PI * i / segments;
        float x = std::cos(a) * 0.5f, z = std::sin(a) * 0.5f;
        Push(m, {x, y, z}, n, 0.5f + x, 0.5f + z);
    }
    for (int i = 0; i < segments; ++i) Tri(m, centre, centre + 1 + i, centre + 2 + i);
}

// Rings of a surface of revolution: each ring has a height, a radius and a normal direction
// in the (radial, y) plane; neighbouring rings are joined by quads.
struct Ring {
    float y, radius, normalRadial, normalY, v;
};

void Revolve(MeshData& m, const std::vector<Ring>& rings, int segments) {
    uint32_t base = static_cast<uint32_t>(m.vertices.size());
    for (const Ring& r : rings) {
        for (int i = 0; i <= segments; ++i) {
            float a = 2 * engine::Mathf::PI * i / segments;
            float c = std::cos(a), s = std::sin(a);
            Vector3 n = Vector3{c * r.normalRadial, r.normalY, s * r.normalRadial}.normalized();
            Push(m, {c * r.radius, r.y, s * r.radius}, n, static_cast<float>(i) / segments, r.v);
        }
    }
    uint32_t stride = segments + 1;
    for (size_t k = 0; k + 1 < rings.size(); ++k) {
        for (int i = 0; i < segments; ++i) {
            uint32_t a = base + static_cast<uint32_t>(k) * stride + i;
            uint32_t b = a + 1, c = a + stride, d = a + stride + 1;
            // Degenerate triangles at the poles are skipped.
            if (rings[k].radius > 1e-5f) Tri(m, a, b, d);
            if (rings[k + 1].radius > 1e-5f) Tri(m, a, d, c);
        }
    }
}
}  // namespace

MeshData MeshData::Make(engine::PrimitiveMesh kind, float capsuleAspect) {
    switch (kind) {
        case engine::PrimitiveMesh::Box:
            return Box();
        case engine::PrimitiveMesh::Plane:
            return Plane();
        case engine::PrimitiveMesh::Cylinder:
            return Cylinder();
        case engine::PrimitiveMesh::Cone:
            return Cone();
        case engine::PrimitiveMesh::Sphere:
            return Sphere();
        case engine::PrimitiveMesh::Capsule:
            return Capsule(capsuleAspect);
        case engine::PrimitiveMesh::Arch:
            return Arch();
        case engine::PrimitiveMesh::Sprite:
            return SpriteQuad();
    }
    return Box();
}

MeshData MeshData::Box() {
    MeshData m;
    const float h = 0.5f;
    Quad(m, {h, 0, 0}, {0, 0, h}, {0, h, 0}, Vector3::right());
    Quad(m, {-h, 0, 0}, {0, 0, -h}, {0, h, 0}, Vector3::left());
    Quad(m, {0, h, 0}, {h, 0, 0}, {0, 0, h}, Vector3::up());
    Quad(m, {0, -h, 0}, {h, 0, 0}, {0, 0, -h}, Vector3::down());
    Quad(m, {0, 0, h}, {-h, 0, 0}, {0, h, 0}, Vector3::forward());
    Quad(m, {0, 0, -h}, {h, 0, 0}, {0, h, 0}, Vector3::back());
    return m;
}

MeshData MeshData::SpriteQuad() {
    // One side is enough: sprites are drawn without face culling.
    MeshData m;
    Quad(m, {0, 0, 0}, {0.5f, 0, 0}, {0, 0.5f, 0}, Vector3::back());
    return m;
}

MeshData MeshData::Plane() {
    // Both sides, so that a ground or sign reads from below as well.
    MeshData m;
    Quad(m, {0, 0, 0}, {0.5f, 0, 0}, {0, 0, 0.5f}, Vector3::up());
    Quad(m, {0, 0, 0}, {0.5f, 0, 0}, {0, 0, 0.5f}, Vector3::down());
    return m;
}

MeshData MeshData::Cylinder(int segments) {
    MeshData m;
    Revolve(m, {{-0.5f, 0.5f, 1, 0, 0}, {0.5f, 0.5f, 1, 0, 1}}, segments);
    Cap(m, 0.5f, 1, segments);
    Cap(m, -0.5f, -1, segments);
    return m;
}

MeshData MeshData::Cone(int segments) {
    MeshData m;
    // Slope normal of a cone with radius 0.5 over height 1: (1, 0.5) normalised.
    Revolve(m, {{-0.5f, 0.5f, 1, 0.5f, 0}, {0.5f, 0, 1, 0.5f, 1}}, segments);
    Cap(m, -0.5f, -1, segments);
    return m;
}

MeshData MeshData::Sphere(int segments, int rings) {
    MeshData m;
    std::vector<Ring> rs;
    for (int k = 0; k <= rings; ++k) {
        float phi = engine::Mathf::PI * k / rings - engine::Mathf::PI / 2;  // -90 .. 90 degrees
        float c = std::cos(phi), s = std::sin(phi);
        rs.push_back({s * 0.5f, c * 0.5f, c, s, static_cast<float>(k) / rings});
    }
    Revolve(m, rs, segments);
    return m;
}

MeshData MeshData::Capsule(float aspect, int segments, int rings) {
    // In unit space the caps are squashed by 1 / aspect on y, so that after the renderer scales
    // the mesh to (diameter, height, diameter) they are round again.
    aspect = std::max(aspect, 1.0f);
    float capY = 0.5f / aspect;
    float halfStraight = 0.5f - capY;
    MeshData m;
    std::vector<Ring> rs;
    for (int k = 0; k <= rings; ++k) {
        float phi = (engine::Mathf::PI / 2) * k / rings - engine::Mathf::PI / 2;
        float c = std::cos(phi), s = std::sin(phi);
        rs.push_back({-halfStraight + s * capY, c * 0.5f, c, s, 0.5f * k / rings * (1 - 2 * halfStraight)});
    }
    for (int k = 0; k <= rings; ++k) {
        float phi = (engine::Mathf::PI / 2) * k / rings;
        float c = std::cos(phi), s = std::sin(phi);
        rs.push_back({halfStraight + s * capY, c * 0.5f, c, s,
                      0.5f + halfStraight + 0.5f * k / rings * (1 - 2 * halfStraight)});
    }
    Revolve(m, rs, segments);
    return m;
}

MeshData MeshData::Arch(int segments, float thickness) {
    // The profile is the upper half of an ellipse with semi-axes 0.5 (x) and 1 (y) around
    // (0, -0.5); the inner surface is the same ellipse shrunk by `thickness`. Both surfaces face
    // away from the shell's material, so it reads from inside and outside alike.
    MeshData m;
    struct Point {
        float x, y, nx, ny;
    };
    auto profile = [&](float shrink) {
        std::vector<Point> ps;
        const float a = 0.5f - shrink * 0.5f, b = 1.0f - shrink;
        for (int i = 0; i <= segments; ++i) {
            const float t = engine::Mathf::PI * i / segments;
            const float c = std::cos(t), s = std::sin(t);
            const float nx = c / a, ny = s / b, len = std::sqrt(nx * nx + ny * ny);
            ps.push_back({a * c, -0.5f + b * s, nx / len, ny / len});
        }
        return ps;
    };
    const std::vector<Point> outer = profile(0), inner = profile(thickness);
    auto sheet = [&](const std::vector<Point>& ps, float facing) {
        const uint32_t base = static_cast<uint32_t>(m.vertices.size());
        for (size_t i = 0; i < ps.size(); ++i) {
            const Vector3 n{ps[i].nx * facing, ps[i].ny * facing, 0};
            const float u = static_cast<float>(i) / segments;
            Push(m, {ps[i].x, ps[i].y, -0.5f}, n, u, 0);
            Push(m, {ps[i].x, ps[i].y, 0.5f}, n, u, 1);
        }
        for (int i = 0; i < segments; ++i) {
            const uint32_t a = base + 2 * i;
            Tri(m, a, a + 1, a + 3);
            Tri(m, a, a + 3, a + 2);
        }
    };
    sheet(outer, 1);
    sheet(inner, -1);
    // The rims: at both ends between the two surfaces, and the two bottom edges.
    for (float z : {-0.5f, 0.5f}) {
        const Vector3 n{0, 0, z * 2};
        const uint32_t base = static_cast<uint32_t>(m.vertices.size());
        for (size_t i = 0; i < outer.size(); ++i) {
            Push(m, {outer[i].x, outer[i].y, z}, n, 0, 0);
            Push(m, {inner[i].x, inner[i].y, z}, n, 1, 0);
        }
        for (int i = 0; i < segments; ++i) {
            const uint32_t a = base + 2 * i;
            Tri(m, a, a + 1, a + 3);
            Tri(m, a, a + 3, a + 2);
        }
    }
    for (size_t end : {size_t{0}, outer.size() - 1}) {
        const float hw = (outer[end].x - inner[end].x) * 0.5f;
        Quad(m, {(outer[end].x + inner[end].x) * 0.5f, -0.5f, 0}, {hw, 0, 0}, {0, 0, 0.5f}, Vector3::down());
    }
    return m;
}

}  // namespace render
