// 3D vector used for positions, directions and scales. Y is up, Z is forward, X is right.
// Operations are total: normalising or measuring angles against a zero vector gives zero, never NaN.
#pragma once

#include "engine/math/Mathf.h"

#include <cmath>
#include <ostream>

namespace dv {

// No invariant ties the three floats together, so components may be written directly at any time.
// Where a method needs a unit vector, the caller has to normalise it first.
struct Vector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    constexpr Vector3(float x_, float y_) : x(x_), y(y_), z(0.0f) {}

    /// 0 is x, 1 is y, 2 is z; other indices read z (asserting would be worse in shipped data paths).
    constexpr float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
    constexpr float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }

    static constexpr Vector3 zero() { return {0.0f, 0.0f, 0.0f}; }
    static constexpr Vector3 one() { return {1.0f, 1.0f, 1.0f}; }
    static constexpr Vector3 up() { return {0.0f, 1.0f, 0.0f}; }
    static constexpr Vector3 down() { return {0.0f, -1.0f, 0.0f}; }
    static constexpr Vector3 left() { return {-1.0f, 0.0f, 0.0f}; }
    static constexpr Vector3 right() { return {1.0f, 0.0f, 0.0f}; }
    static constexpr Vector3 forward() { return {0.0f, 0.0f, 1.0f}; }
    static constexpr Vector3 back() { return {0.0f, 0.0f, -1.0f}; }

    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3& operator+=(const Vector3& o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    constexpr Vector3& operator-=(const Vector3& o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    constexpr Vector3& operator*=(float s) {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }
    // Has no cut-off like the one in Normalized, so s must not be zero.
    constexpr Vector3& operator/=(float s) {
        x /= s;
        y /= s;
        z /= s;
        return *this;
    }

    float SqrMagnitude() const { return x * x + y * y + z * z; }
    float Magnitude() const { return std::sqrt(SqrMagnitude()); }

    /// Unit vector in the same direction; the zero vector when the magnitude is below 1e-5.
    Vector3 Normalized() const {
        float mag = Magnitude();
        if (mag < 1e-5f) return zero();
        return {x / mag, y / mag, z / mag};
    }
    void Normalize() { *this = Normalized(); }

    static constexpr float Dot(const Vector3& a, const Vector3& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z;
    }
    // Perpendicular to both inputs, and zero when they are parallel. Order matters: right cross up
    // is (0, 0, 1), which is forward, while up cross right is back.
    static constexpr Vector3 Cross(const Vector3& a, const Vector3& b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static float Distance(const Vector3& a, const Vector3& b) {
        return Vector3{a.x - b.x, a.y - b.y, a.z - b.z}.Magnitude();
    }
    // t is used as given: from x = 2 to x = 6, 0.5 gives 4 and 1.5 runs on past b to 8.
    static constexpr Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
    }
    static constexpr Vector3 Lerp(const Vector3& a, const Vector3& b, float t) {
        return LerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    /// Moves current toward target by at most maxDistanceDelta, landing exactly on target.
    static Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta) {
        Vector3 to{target.x - current.x, target.y - current.y, target.z - current.z};
        float sqr = to.SqrMagnitude();
        // A negative delta must skip this branch, as its square would look like a reachable
        // distance; it goes on to move current away from target. The zero test keeps dist from
        // being 0 in the division below.
        if (sqr == 0.0f || (maxDistanceDelta >= 0.0f && sqr <= maxDistanceDelta * maxDistanceDelta))
            return target;
        float dist = std::sqrt(sqr);
        float k = maxDistanceDelta / dist;
        return {current.x + to.x * k, current.y + to.y * k, current.z + to.z * k};
    }
    /// Unsigned angle in degrees, 0..180; 0 when either vector is zero.
    static float Angle(const Vector3& from, const Vector3& to) {
        float denom = std::sqrt(from.SqrMagnitude() * to.SqrMagnitude());
        if (denom < 1e-15f) return 0.0f;
        // Parallel vectors can round to just over 1, and std::acos of that is NaN.
        float c = Mathf::Clamp(Dot(from, to) / denom, -1.0f, 1.0f);
        return std::acos(c) * Mathf::Rad2Deg;
    }
    /// Angle signed by which side of axis the turn from -> to goes (right-hand rule about axis).
    static float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
        // Only the sign of the dot product is used, so axis need not be a unit vector. About up,
        // forward to right is +90 and right to forward is -90.
        return Angle(from, to) * Mathf::Sign(Dot(axis, Cross(from, to)));
    }
    static Vector3 Project(const Vector3& v, const Vector3& onNormal) {
        float sqr = onNormal.SqrMagnitude();
        // The limit is on the squared length, so normals shorter than about 3.2e-8 count as zero,
        // far below the 1e-5 used by Normalized.
        if (sqr < 1e-15f) return zero();
        float k = Dot(v, onNormal) / sqr;
        return {onNormal.x * k, onNormal.y * k, onNormal.z * k};
    }
    // Removes the part of v along planeNormal, which need not be a unit vector: (1, 2, 3) with (0,
    // 2, 0) loses (0, 2, 0) and gives (1, 0, 3). A zero normal returns v unchanged, because
    // Project then gives zero.
    static Vector3 ProjectOnPlane(const Vector3& v, const Vector3& planeNormal) {
        Vector3 p = Project(v, planeNormal);
        return {v.x - p.x, v.y - p.y, v.z - p.z};
    }
    static constexpr Vector3 Scale(const Vector3& a, const Vector3& b) {
        return {a.x * b.x, a.y * b.y, a.z * b.z};
    }
    static Vector3 Min(const Vector3& a, const Vector3& b) {
        return {std::fmin(a.x, b.x), std::fmin(a.y, b.y), std::fmin(a.z, b.z)};
    }
    static Vector3 Max(const Vector3& a, const Vector3& b) {
        return {std::fmax(a.x, b.x), std::fmax(a.y, b.y), std::fmax(a.z, b.z)};
    }
    static Vector3 ClampMagnitude(const Vector3& v, float maxLength) {
        if (v.SqrMagnitude() <= maxLength * maxLength) return v;
        // (0, 6, 8) with maxLength 5 is 100 against 25 in the test above, so (0, 0.6, 0.8) is
        // scaled to (0, 3, 4).
        Vector3 n = v.Normalized();
        return {n.x * maxLength, n.y * maxLength, n.z * maxLength};
    }
    /// Mirrors direction off a surface with the given unit normal.
    static constexpr Vector3 Reflect(const Vector3& direction, const Vector3& normal) {
        // The normal enters twice, so its sign cancels but its length counts squared: (1, -1, 0)
        // off (0, 1, 0) gives (1, 1, 0), while off (0, 2, 0) it would give (1, 7, 0).
        float k = -2.0f * Dot(normal, direction);
        return {direction.x + normal.x * k, direction.y + normal.y * k, direction.z + normal.z * k};
    }
    /// Every component within eps.
    static bool Approximately(const Vector3& a, const Vector3& b, float eps = 1e-5f) {
        // eps is absolute, not relative: near 10000 neighbouring floats are about 0.001 apart, so
        // the default then accepts only equal values.
        return std::fabs(a.x - b.x) <= eps && std::fabs(a.y - b.y) <= eps && std::fabs(a.z - b.z) <= eps;
    }
};

constexpr Vector3 operator+(const Vector3& a, const Vector3& b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
constexpr Vector3 operator-(const Vector3& a, const Vector3& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
constexpr Vector3 operator*(const Vector3& v, float s) {
    return {v.x * s, v.y * s, v.z * s};
}
constexpr Vector3 operator*(float s, const Vector3& v) {
    return {v.x * s, v.y * s, v.z * s};
}
constexpr Vector3 operator/(const Vector3& v, float s) {
    return {v.x / s, v.y / s, v.z / s};
}
constexpr bool operator==(const Vector3& a, const Vector3& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
}
constexpr bool operator!=(const Vector3& a, const Vector3& b) {
    return !(a == b);
}

// Uses the stream's own precision, so by default the text does not hold the full float.
inline std::ostream& operator<<(std::ostream& out, const Vector3& v) {
    return out << '(' << v.x << ", " << v.y << ", " << v.z << ')';
}

} // namespace dv
