// A height field: a square grid of samples spanning size.x by size.z from the object's position,
// each sample a fraction (0..1) of size.y. Sample (x, z) is heights[z * resolution + x].
#pragma once

#include "engine/assets/TypeBuilder.h"
#include "engine/physics/Collider.h"

#include <vector>

namespace dv {

class TerrainCollider : public Collider {
public:
    int resolution = 0;                  ///< samples per side, at least 2
    Vector3 size{100.0f, 10.0f, 100.0f}; ///< width, height range, length in local units
    std::vector<float> heights;          ///< resolution * resolution values in 0..1

    static void Reflect(TypeBuilder<TerrainCollider>& b);
    ColliderShape Shape() const override { return ColliderShape::Terrain(center, resolution, size, heights); }
};

} // namespace dv
