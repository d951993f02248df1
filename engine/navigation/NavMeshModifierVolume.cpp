/*
 * Registers the volume's box and its area number as fields named size, center and area for
 * reflection.
 */
#include "engine/navigation/NavMeshModifierVolume.h"

#include "engine/assets/ComponentRegistry.h"

namespace dv {

void NavMeshModifierVolume::Reflect(TypeBuilder<NavMeshModifierVolume>& b) {
    b.Field("size", &NavMeshModifierVolume::size)
        .Field("center", &NavMeshModifierVolume::center)
        .Field("area", &NavMeshModifierVolume::area);
}

} // namespace dv
