/*
 * Adds the grid's resolution, size and height samples to the reflected fields that the terrain
 * inherits from Collider.
 */
#include "engine/physics/TerrainCollider.h"

#include "engine/assets/ComponentRegistry.h"

namespace dv {

void TerrainCollider::Reflect(TypeBuilder<TerrainCollider>& b) {
    b.Inherit<Collider>()
        .Field("resolution", &TerrainCollider::resolution)
        .Field("size", &TerrainCollider::size)
        .Field("heights", &TerrainCollider::heights);
}

} // namespace dv
