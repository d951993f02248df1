// Rotations. Y up, Z forward, X right: positive yaw turns forward toward right, positive pitch turns
// forward downward. q = (axis * sin(a/2), cos(a/2)) and v' = q v q^-1. Euler angles are degrees applied
// roll (Z), then pitch (X), then yaw (Y). The all-zero quaternion appears in data and is handled
// everywhere without NaN.
#pragma once

#include "engine/math/Vector3.h"

#include <cmath>
#include <ostream>

namespace dv {

struct Quaternion {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    static constexpr Quaternion identity() { return {0.0f, 0.0f, 0.0f, 1.0f}; }

    /// AngleAxis(y, up) * AngleAxis(x, right) * AngleAxis(z, forward), all in degrees.
    static Quaternion Euler(float x, float y, float z);
    static Quaternion Euler(const Vector3& degrees) { return Euler(degrees.x, degrees.y, degrees.z); }
    /// Pitch, yaw, roll in degrees, each in [0, 360). At pitch +-90 roll reads 0 and yaw carries the
    /// whole turn about the vertical. The zero quaternion reads (0, 0, 0).
    Vector3 EulerAngles() const;

    /// Rotation by degrees about axis (right-hand rule); a zero axis gives identity.
    static Quaternion AngleAxis(float degrees, const Vector3& axis);
    /// Angle in [0, 360] and unit axis such that AngleAxis(degrees, axis) reproduces this rotation;
    /// identity (and zero) give 0 about +X.
    void ToAngleAxis(float& degrees, Vector3& axis) const;

    /// Rotation that maps +Z to forward and keeps +Y as close to up as possible. A zero forward gives
    /// identity; forward parallel to up gives the shortest turn from +Z to forward.
    static Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vector3::up());
    /// Shortest rotation taking the direction of from to the direction of to.
    static Quaternion FromToRotation(const Vector3& from, const Vector3& to);

    /// True inverse (conjugate over the squared norm); the zero quaternion inverts to itself.
    static Quaternion Inverse(const Quaternion& q);
    static constexpr float Dot(const Quaternion& a, const Quaternion& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    /// Angle in degrees (0..180) between two orientations; inputs need not be normalised.
    static float Angle(const Quaternion& a, const Quaternion& b);

    /// Spherical interpolation along the shorter arc; t clamped to 0..1. The result is normalised.
    static Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
    /// Normalised linear interpolation along the shorter arc; t clamped to 0..1.
    static Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t);
    /// Turns from toward to by at most maxDegreesDelta; returns to once within reach.
    static Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta);

    /// Unit quaternion; identity when the norm is below 1e-5.
    Quaternion Normalized() const {
        float n = std::sqrt(Dot(*this, *this));
        if (!(n >= 1e-5f)) return identity();
        return {x / n, y / n, z / n, w / n};
    }
    void Normalize() { *this = Normalized(); }

    /// Same rotation when a == b or a == -b, component-wise within eps.
    static bool Approximately(const Quaternion& a, const Quaternion& b, float eps = 1e-5f) {
        auto within = [eps](float p, float q) { return std::fabs(p - q) <= eps; };
        bool same = within(a.x, b.x) && within(a.y, b.y) && within(a.z, b.z) && within(a.w, b.w);
        bool flipped = within(a.x, -b.x) && within(a.y, -b.y) && within(a.z, -b.z) && within(a.w, -b.w);
        return same || flipped;
    }
};

/// Composition: (a * b) * v == a * (b * v).
constexpr Quaternion operator*(const Quaternion& a, const Quaternion& b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
            a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

/// Rotates v by the sandwich q v q* written out without assuming |q| == 1, so the zero quaternion
/// yields the zero vector and a non-unit q also scales by |q|^2.
constexpr Vector3 operator*(const Quaternion& q, const Vector3& v) {
    Vector3 u{q.x, q.y, q.z};
    float uv = Vector3::Dot(u, v);
    float ww = q.w * q.w - Vector3::Dot(u, u);
    Vector3 c = Vector3::Cross(u, v);
    return {ww * v.x + 2.0f * uv * u.x + 2.0f * q.w * c.x, ww * v.y + 2.0f * uv * u.y + 2.0f * q.w * c.y,
            ww * v.z + 2.0f * uv * u.z + 2.0f * q.w * c.z};
}

constexpr bool operator==(const Quaternion& a, const Quaternion& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}
constexpr bool operator!=(const Quaternion& a, const Quaternion& b) {
    return !(a == b);
}

inline std::ostream& operator<<(std::ostream& out, const Quaternion& q) {
    return out << '(' << q.x << ", " << q.y << ", " << q.z << ", " << q.w << ')';
}

} // namespace dv
