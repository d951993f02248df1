/*
 * Adds radius to the reflected fields that the sphere inherits from Collider.
 */
#include "engine/physics/SphereCollider.h"

#include "engine/assets/ComponentRegistry.h"

namespace dv {

void SphereCollider::Reflect(TypeBuilder<SphereCollider>& b) {
    b.Inherit<Collider>().Field("radius", &SphereCollider::radius);
}

} // namespace dv
