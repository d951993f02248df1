// Axis-aligned bounding box stored as centre and half-size (extents), for culling, triggers and
// spawn areas. Unlike Rect, containment includes the faces on both sides.
#pragma once

#include "engine/math/Vector3.h"

#include <cmath>
#include <ostream>

namespace dv {

struct Bounds {
    Vector3 center;
    Vector3 extents; ///< half the size on each axis

    constexpr Bounds() = default;
    /// Note: takes the full size, not the extents.
    constexpr Bounds(const Vector3& center_, const Vector3& size_) : center(center_), extents(size_ * 0.5f) {}

    static Bounds FromMinMax(const Vector3& min, const Vector3& max) {
        Bounds b;
        b.SetMinMax(min, max);
        return b;
    }

    constexpr Vector3 min() const { return center - extents; }
    constexpr Vector3 max() const { return center + extents; }
    constexpr Vector3 size() const { return extents * 2.0f; }

    void SetMinMax(const Vector3& min, const Vector3& max) {
        extents = (max - min) * 0.5f;
        center = min + extents;
    }

    /// Faces count as inside.
    constexpr bool Contains(const Vector3& p) const {
        Vector3 lo = min();
        Vector3 hi = max();
        return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
    }

    /// Grows to include the point.
    void Encapsulate(const Vector3& p) { SetMinMax(Vector3::Min(min(), p), Vector3::Max(max(), p)); }
    /// Grows to include the other box.
    void Encapsulate(const Bounds& other) {
        SetMinMax(Vector3::Min(min(), other.min()), Vector3::Max(max(), other.max()));
    }

    /// Touching faces count as intersecting.
    constexpr bool Intersects(const Bounds& o) const {
        Vector3 aLo = min(), aHi = max(), bLo = o.min(), bHi = o.max();
        return aLo.x <= bHi.x && aHi.x >= bLo.x && aLo.y <= bHi.y && aHi.y >= bLo.y && aLo.z <= bHi.z &&
               aHi.z >= bLo.z;
    }

    /// Nearest point of the box to p (p itself when inside).
    Vector3 ClosestPoint(const Vector3& p) const { return Vector3::Min(Vector3::Max(p, min()), max()); }
};

constexpr bool operator==(const Bounds& a, const Bounds& b) {
    return a.center == b.center && a.extents == b.extents;
}
constexpr bool operator!=(const Bounds& a, const Bounds& b) {
    return !(a == b);
}

inline std::ostream& operator<<(std::ostream& out, const Bounds& b) {
    return out << "Center: " << b.center << ", Extents: " << b.extents;
}

} // namespace dv
