// The built-in shapes, made once and shared, so every box of a scene is one mesh (and one batch).
// Sizes: box 1 x 1 x 1, sphere diameter 1, capsule and cylinder 2 high and 1 across (along Y),
// plane 10 x 10 in XZ facing up, quad 1 x 1 in XY facing -Z; all centred on the origin. Round
// shapes have a multiple of four sides, so their bounds are exact at every level of detail.
#pragma once

#include "engine/render/Mesh.h"

#include <memory>
#include <optional>
#include <string_view>

namespace dv {

enum class PrimitiveType { Box, Sphere, Capsule, Cylinder, Plane, Quad };

class PrimitiveMeshes {
public:
    /// The shared mesh of the shape (do not change it; copy it first).
    static std::shared_ptr<Mesh> Get(PrimitiveType type);
    /// A coarser shared mesh of the same shape, for when it covers few pixels; null for a shared
    /// shape that has none (box, plane, quad) and for meshes that are not shared shapes.
    static std::shared_ptr<Mesh> LowDetailOf(const Mesh& mesh);
    /// "Box" ("Cube" too), "Sphere", "Capsule", "Cylinder", "Plane", "Quad"; empty when unknown.
    static std::optional<PrimitiveType> FromName(std::string_view name);
    static const char* Name(PrimitiveType type);

    /// A fresh mesh (not shared): for shapes that are then changed.
    static std::shared_ptr<Mesh> Build(PrimitiveType type, bool lowDetail = false);
};

} // namespace dv
