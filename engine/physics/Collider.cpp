/*
 * Connects a component's enabled state to its membership in the physics world. Enabling adds the
 * collider, disabling removes it, and bounds or refresh requests reach the world only while
 * record_ is set. Otherwise GetBounds falls back to an empty box and Refresh does nothing.
 */
#include "engine/physics/Collider.h"

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorldCalls.h"
#include "engine/physics/Rigidbody.h"

namespace dv {

void Collider::Reflect(TypeBuilder<Collider>& b) {
    b.Field("isTrigger", &Collider::isTrigger).Field("center", &Collider::center);
}

// record_, serial_ and ignoreGroup_ keep their defaults, so the copy never shares the source's
// registration.
Collider::Collider(const Collider& other)
    : Component(other), isTrigger(other.isTrigger), center(other.center) {}

Collider::~Collider() {
    // OnDisable takes every collider out before it dies; this only covers a world torn down oddly.
    if (record_)
        if (PhysicsWorld* world = PhysicsWorld::Find()) PhysicsWorld::Calls(*world).RemoveCollider(*this);
}

Rigidbody* Collider::AttachedRigidbody() const {
    // Starts at the collider's own object; a disabled body is passed over and the search continues
    // upward.
    for (Transform* t = &GetTransform(); t; t = t->Parent())
        if (Rigidbody* body = t->GetGameObject().GetComponent<Rigidbody>(); body && body->Enabled())
            return body;
    return nullptr;
}

Bounds Collider::GetBounds() const {
    if (record_)
        if (PhysicsWorld* world = PhysicsWorld::Find())
            return PhysicsWorld::Calls(*world).ColliderBounds(*this);
    return Bounds(GetTransform().Position(), Vector3::zero());
}

void Collider::Refresh() {
    if (record_)
        if (PhysicsWorld* world = PhysicsWorld::Find()) PhysicsWorld::Calls(*world).RefreshCollider(*this);
}

void Collider::OnEnable() {
    PhysicsWorld::Calls(PhysicsWorld::Of(Engine::Current())).AddCollider(*this);
}

void Collider::OnDisable() {
    // Find() may return null during teardown, hence the check.
    if (PhysicsWorld* world = PhysicsWorld::Find()) PhysicsWorld::Calls(*world).RemoveCollider(*this);
}

} // namespace dv
