#include "engine/physics/MeshCollider.h"

#include "engine/assets/ComponentRegistry.h"

namespace dv {

DV_REGISTER_COMPONENT(MeshCollider)

void MeshCollider::Reflect(TypeBuilder<MeshCollider>& b) {
    b.Inherit<Collider>().Field("vertices", &MeshCollider::vertices).Field("indices", &MeshCollider::indices);
}

} // namespace dv
