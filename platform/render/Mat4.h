#pragma once
#include <cmath>

#include "platform/engine/Mathf.h"
#include "platform/engine/Quaternion.h"
#include "platform/engine/Vector3.h"

namespace render {

// Column-major 4 x 4 matrix, laid out as GL expects it (m[column * 4 + row]).
struct Mat4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    float& at(int row, int col) { return m[col * 4 + row]; }
    float at(int row, int col) const { return m[col * 4 + row]; }

    Mat4 operator*(const Mat4& o) const {
        Mat4 r;
        for (int c = 0; c < 4; ++c)
            for (int row = 0; row < 4; ++row) {
                float s = 0;
                for (int k = 0; k < 4; ++k) s += at(row, k) * o.at(k, c);
                r.at(row, c) = s;
            }
        return r;
    }

    engine::Vector3 TransformPoint(engine::Vector3 p) const {
        float x = at(0, 0) * p.x + at(0, 1) * p.y + at(0, 2) * p.z + at(0, 3);
        float y = at(1, 0) * p.x + at(1, 1) * p.y + at(1, 2) * p.z + at(1, 3);
        float z = at(2, 0) * p.x + at(2, 1) * p.y + at(2, 2) * p.z + at(2, 3);
        float w = at(3, 0) * p.x + at(3, 1) * p.y + at(3, 2) * p.z + at(3, 3);
        return w != 0 ? engine::Vector3{x / w, y / w, z / w} : engine::Vector3{x, y, z};
    }

    // Translation * rotation * scale, the transform of a scene object.
    static Mat4 TRS(engine::Vector3 t, engine::Quaternion q, engine::Vector3 s) {
        engine::Vector3 x = q * engine::Vector3{s.x, 0, 0};
        engine::Vector3 y = q * engine::Vector3{0, s.y, 0};
        engine::Vector3 z = q * engine::Vector3{0, 0, s.z};
        Mat4 r;
        r.m[0] = x.x, r.m[1] = x.y, r.m[2] = x.z, r.m[3] = 0;
        r.m[4] = y.x, r.m[5] = y.y, r.m[6] = y.z, r.m[7] = 0;
        r.m[8] = z.x, r.m[9] = z.y, r.m[10] = z.z, r.m[11] = 0;
        r.m[12] = t.x, r.m[13] = t.y, r.m[14] = t.z, r.m[15] = 1;
        return r;
    }

    // World to view for an eye at `eye` with orientation `q`; view space keeps the engine's
    // left-handed axes (x right, y up, z forward), which GL's clip space shares.
    static Mat4 View(engine::Vector3 eye, engine::Quaternion q) {
        engine::Vector3 r = q * engine::Vector3::right();
        engine::Vector3 u = q * engine::Vector3::up();
        engine::Vector3 f = q * engine::Vector3::forward();
        Mat4 v;
        v.at(0, 0) = r.x, v.at(0, 1) = r.y, v.at(0, 2) = r.z;
        v.at(1, 0) = u.x, v.at(1, 1) = u.y, v.at(1, 2) = u.z;
        v.at(2, 0) = f.x, v.at(2, 1) = f.y, v.at(2, 2) = f.z;
        v.at(0, 3) = -engine::Vector3::Dot(r, eye);
        v.at(1, 3) = -engine::Vector3::Dot(u, eye);
        v.at(2, 3) = -engine::Vector3::Dot(f, eye);
        return v;
    }

    // Perspective for a view space looking down +z (vertical field of view in degrees).
    static Mat4 Perspective(float fovYDeg, float aspect, float nearZ, float farZ) {
        float f = 1.0f / std::tan(fovYDeg * engine::Mathf::PI / 360.0f);
        Mat4 p;
        p.m[0] = f / aspect;
        p.m[5] = f;
        p.at(2, 2) = (farZ + nearZ) / (farZ - nearZ);
        p.at(2, 3) = -2.0f * farZ * nearZ / (farZ - nearZ);
        p.at(3, 2) = 1.0f;
        p.at(3, 3) = 0.0f;
        return p;
    }

    // Orthographic box for a view space looking down +z.
    static Mat4 Ortho(float left, float right, float bottom, float top, float nearZ, float farZ) {
        Mat4 p;
        p.m[0] = 2.0f / (right - left);
        p.m[5] = 2.0f / (top - bottom);
        p.at(2, 2) = 2.0f / (farZ - nearZ);
        p.at(0, 3) = -(right + left) / (right - left);
        p.at(1, 3) = -(top + bottom) / (top - bottom);
        p.at(2, 3) = -(farZ + nearZ) / (farZ - nearZ);
        return p;
    }
};

}  // namespace render
