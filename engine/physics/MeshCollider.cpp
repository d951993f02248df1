/*
 * Lists the mesh's own vertices and indices for reflection, after inheriting Collider's fields.
 */
#include "engine/physics/MeshCollider.h"

#include "engine/assets/ComponentRegistry.h"

namespace dv {

void MeshCollider::Reflect(TypeBuilder<MeshCollider>& b) {
    b.Inherit<Collider>().Field("vertices", &MeshCollider::vertices).Field("indices", &MeshCollider::indices);
}

} // namespace dv
