// 2D vector for screen positions, UI layout and ground-plane directions.
// Converting from a Vector3 drops z; ToVector3 puts z back as 0.
#pragma once

#include "engine/math/Mathf.h"
#include "engine/math/Vector3.h"

#include <cmath>
#include <ostream>

namespace dv {

// The helpers for length, angle, projection and clamping build on SqrMagnitude, which is not
// constexpr, so unlike the plain arithmetic they cannot be used in constant expressions.
struct Vector2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
    /// Drops z. Explicit so a 3D position never turns 2D by accident.
    constexpr explicit Vector2(const Vector3& v) : x(v.x), y(v.y) {}

    /// 0 is x, anything else is y.
    constexpr float& operator[](int i) { return i == 0 ? x : y; }
    // Returns a copy, so a const vector cannot be changed through it; index 2 or -1 reads y.
    constexpr float operator[](int i) const { return i == 0 ? x : y; }

    static constexpr Vector2 zero() { return {0.0f, 0.0f}; }
    static constexpr Vector2 one() { return {1.0f, 1.0f}; }
    static constexpr Vector2 up() { return {0.0f, 1.0f}; }
    static constexpr Vector2 down() { return {0.0f, -1.0f}; }
    static constexpr Vector2 left() { return {-1.0f, 0.0f}; }
    static constexpr Vector2 right() { return {1.0f, 0.0f}; }

    constexpr Vector2 operator-() const { return {-x, -y}; }
    constexpr Vector2& operator+=(const Vector2& o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    constexpr Vector2& operator-=(const Vector2& o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    constexpr Vector2& operator*=(float s) {
        x *= s;
        y *= s;
        return *this;
    }
    constexpr Vector2& operator/=(float s) {
        x /= s;
        y /= s;
        return *this;
    }

    // Avoids the square root, so compare squared lengths where only the order matters: (3, 4)
    // gives 25, to be tested against a radius of 5 squared.
    float SqrMagnitude() const { return x * x + y * y; }
    float Magnitude() const { return std::sqrt(SqrMagnitude()); }

    /// Unit vector in the same direction; the zero vector when the magnitude is below 1e-5.
    Vector2 Normalized() const {
        float mag = Magnitude();
        // Must come before the divisions, which would give 0 / 0 for a zero vector. (3, 4) passes
        // with mag 5 and becomes (0.6, 0.8).
        if (mag < 1e-5f) return zero();
        return {x / mag, y / mag};
    }
    void Normalize() { *this = Normalized(); }

    static constexpr float Dot(const Vector2& a, const Vector2& b) { return a.x * b.x + a.y * b.y; }
    static float Distance(const Vector2& a, const Vector2& b) {
        return Vector2{a.x - b.x, a.y - b.y}.Magnitude();
    }
    static constexpr Vector2 LerpUnclamped(const Vector2& a, const Vector2& b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    }
    static constexpr Vector2 Lerp(const Vector2& a, const Vector2& b, float t) {
        return LerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    static Vector2 MoveTowards(const Vector2& current, const Vector2& target, float maxDistanceDelta) {
        Vector2 to{target.x - current.x, target.y - current.y};
        float sqr = to.SqrMagnitude();
        // Comparing squares puts off the root until a step is needed. The sign test matters
        // because squaring hides the sign: a delta of -10 would otherwise count as 10 and snap to
        // a near target. The sqr == 0 case keeps a zero distance out of the division below.
        if (sqr == 0.0f || (maxDistanceDelta >= 0.0f && sqr <= maxDistanceDelta * maxDistanceDelta))
            return target;
        // From (0, 0) to (3, 4) with a delta of 1, k is 0.2 and the step ends at (0.6, 0.8). A
        // negative delta makes k negative and steps away from the target.
        float k = maxDistanceDelta / std::sqrt(sqr);
        return {current.x + to.x * k, current.y + to.y * k};
    }
    /// The vector turned 90 degrees counter-clockwise.
    static constexpr Vector2 Perpendicular(const Vector2& v) { return {-v.y, v.x}; }
    /// Unsigned angle in degrees, 0..180; 0 when either vector is zero.
    static float Angle(const Vector2& from, const Vector2& to) {
        float denom = std::sqrt(from.SqrMagnitude() * to.SqrMagnitude());
        if (denom < 1e-15f) return 0.0f;
        // Rounding can carry the quotient just past 1 or -1, where std::acos returns NaN.
        float c = Mathf::Clamp(Dot(from, to) / denom, -1.0f, 1.0f);
        return std::acos(c) * Mathf::Rad2Deg;
    }
    /// Positive when to lies counter-clockwise of from.
    static float SignedAngle(const Vector2& from, const Vector2& to) {
        // The sign comes from the 2D cross product: (1, 0) to (0, 1) gives 1 and so 90 degrees,
        // the reverse gives -1 and so -90.
        return Angle(from, to) * Mathf::Sign(from.x * to.y - from.y * to.x);
    }
    static Vector2 Project(const Vector2& v, const Vector2& onNormal) {
        float sqr = onNormal.SqrMagnitude();
        if (sqr < 1e-15f) return zero();
        // Dividing by the squared length means onNormal need not be a unit vector: (3, 4) onto (2,
        // 0) has k = 6 / 4 = 1.5 and gives (3, 0).
        float k = Dot(v, onNormal) / sqr;
        return {onNormal.x * k, onNormal.y * k};
    }
    static constexpr Vector2 Scale(const Vector2& a, const Vector2& b) { return {a.x * b.x, a.y * b.y}; }
    static Vector2 Min(const Vector2& a, const Vector2& b) {
        return {std::fmin(a.x, b.x), std::fmin(a.y, b.y)};
    }
    static Vector2 Max(const Vector2& a, const Vector2& b) {
        return {std::fmax(a.x, b.x), std::fmax(a.y, b.y)};
    }
    static Vector2 ClampMagnitude(const Vector2& v, float maxLength) {
        if (v.SqrMagnitude() <= maxLength * maxLength) return v;
        Vector2 n = v.Normalized();
        return {n.x * maxLength, n.y * maxLength};
    }
    // normal must have length 1. (1, -1) off (0, 1) has k = 2 and becomes (1, 1); negating normal
    // changes nothing, since it enters twice.
    static constexpr Vector2 Reflect(const Vector2& direction, const Vector2& normal) {
        float k = -2.0f * Dot(normal, direction);
        return {direction.x + normal.x * k, direction.y + normal.y * k};
    }
    /// Every component within eps.
    static bool Approximately(const Vector2& a, const Vector2& b, float eps = 1e-5f) {
        return std::fabs(a.x - b.x) <= eps && std::fabs(a.y - b.y) <= eps;
    }
};

constexpr Vector2 operator+(const Vector2& a, const Vector2& b) {
    return {a.x + b.x, a.y + b.y};
}
constexpr Vector2 operator-(const Vector2& a, const Vector2& b) {
    return {a.x - b.x, a.y - b.y};
}
constexpr Vector2 operator*(const Vector2& v, float s) {
    return {v.x * s, v.y * s};
}
constexpr Vector2 operator*(float s, const Vector2& v) {
    return {v.x * s, v.y * s};
}
constexpr Vector2 operator/(const Vector2& v, float s) {
    return {v.x / s, v.y / s};
}
// Exact comparison; use Approximately for computed values. A NaN component makes a vector unequal
// even to itself.
constexpr bool operator==(const Vector2& a, const Vector2& b) {
    return a.x == b.x && a.y == b.y;
}
constexpr bool operator!=(const Vector2& a, const Vector2& b) {
    return !(a == b);
}

/// Lifts a 2D vector into 3D with z = 0.
constexpr Vector3 ToVector3(const Vector2& v) {
    return {v.x, v.y, 0.0f};
}

inline std::ostream& operator<<(std::ostream& out, const Vector2& v) {
    return out << '(' << v.x << ", " << v.y << ')';
}

} // namespace dv
