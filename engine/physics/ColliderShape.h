// The geometry a collider describes, in engine terms, before it is scaled by its transform. The
// physics world builds its own shapes from this; navigation bakes walkable surfaces from it.
#pragma once

#include "engine/math/Vector3.h"

#include <cstdint>
#include <vector>

namespace dv {

struct ColliderShape {
    enum class Kind : uint8_t { None, Box, Sphere, Capsule, Mesh, Terrain };

    Kind kind = Kind::None;
    Vector3 center;     ///< offset in the object's local space
    Vector3 size;       ///< box: full size; terrain: width (x), height range (y), length (z)
    float radius = 0;   ///< sphere and capsule
    float height = 0;   ///< capsule: full height including both caps
    int axis = 1;       ///< capsule: 0 = x, 1 = y, 2 = z
    int resolution = 0; ///< terrain: samples per side
    const std::vector<Vector3>* vertices = nullptr; ///< mesh, local space
    const std::vector<int>* indices = nullptr;      ///< mesh, three per triangle
    const std::vector<float>* heights = nullptr;    ///< terrain, 0..1 of size.y, row by row along z

    bool operator==(const ColliderShape&) const = default;

    static ColliderShape Box(const Vector3& center, const Vector3& size) {
        return Make(Kind::Box, center, [&](ColliderShape& s) { s.size = size; });
    }
    static ColliderShape Sphere(const Vector3& center, float radius) {
        return Make(Kind::Sphere, center, [&](ColliderShape& s) { s.radius = radius; });
    }
    static ColliderShape Capsule(const Vector3& center, float radius, float height, int axis) {
        return Make(Kind::Capsule, center, [&](ColliderShape& s) {
            s.radius = radius;
            s.height = height;
            s.axis = axis < 0 || axis > 2 ? 1 : axis;
        });
    }
    static ColliderShape Mesh(const Vector3& center, const std::vector<Vector3>& vertices,
                              const std::vector<int>& indices) {
        return Make(Kind::Mesh, center, [&](ColliderShape& s) {
            s.vertices = &vertices;
            s.indices = &indices;
        });
    }
    static ColliderShape Terrain(const Vector3& center, int resolution, const Vector3& size,
                                 const std::vector<float>& heights) {
        return Make(Kind::Terrain, center, [&](ColliderShape& s) {
            s.resolution = resolution;
            s.size = size;
            s.heights = &heights;
        });
    }

private:
    template <class F> static ColliderShape Make(Kind kind, const Vector3& center, F&& fill) {
        ColliderShape s;
        s.kind = kind;
        s.center = center;
        fill(s);
        return s;
    }
};

} // namespace dv
