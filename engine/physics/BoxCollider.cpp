/*
 * Exposes the box's size to reflection alongside the inherited collider fields.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/assets/ComponentRegistry.h"

namespace dv {

void BoxCollider::Reflect(TypeBuilder<BoxCollider>& b) {
    b.Inherit<Collider>().Field("size", &BoxCollider::size);
}

} // namespace dv
