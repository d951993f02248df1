/*
 * Exposes the capsule's dimensions to reflection after the inherited fields; Shape() turns a
 * direction outside 0..2 into y.
 */
#include "engine/physics/CapsuleCollider.h"

#include "engine/assets/ComponentRegistry.h"

namespace dv {

void CapsuleCollider::Reflect(TypeBuilder<CapsuleCollider>& b) {
    b.Inherit<Collider>()
        .Field("radius", &CapsuleCollider::radius)
        .Field("height", &CapsuleCollider::height)
        .Field("direction", &CapsuleCollider::direction);
}

} // namespace dv
