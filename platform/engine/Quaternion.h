/*
 * Holds a rotation as four floats, no rotation by default, and declares the conversions, blending
 * and products built on it.
 */
#pragma once
#include "platform/engine/Vector3.h"

namespace engine {

// Unit quaternion; Euler angles in degrees applied Z, then X, then Y (left-handed, y up).
struct Quaternion {
    float x = 0, y = 0, z = 0, w = 1;

    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    static constexpr Quaternion identity() { return {}; }
    static Quaternion Euler(float xDeg, float yDeg, float zDeg);
    static Quaternion Euler(Vector3 e) { return Euler(e.x, e.y, e.z); }
    static Quaternion AngleAxis(float deg, Vector3 axis);
    static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::up());
    static Quaternion Slerp(Quaternion a, Quaternion b, float t);
    // Negating the vector part gives the inverse only at unit length, so a scaled quaternion has
    // to go through normalized() first.
    static Quaternion Inverse(Quaternion q) { return {-q.x, -q.y, -q.z, q.w}; }
    static float Angle(Quaternion a, Quaternion b);

    Vector3 eulerAngles() const;
    Quaternion normalized() const;

    Quaternion operator*(Quaternion o) const;
    Vector3 operator*(Vector3 v) const;
    // Exact comparison of the components: q and -q turn a vector the same way but compare unequal.
    bool operator==(const Quaternion&) const = default;
};

}  // namespace engine
