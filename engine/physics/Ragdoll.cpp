/*
 * Keeps a set of limb bodies either posed or free, and matches their joints and colliders to that
 * state. The bodies' kinematic flags decide: each fixed step compares them with active_, and a
 * difference goes to Follow, which SetRagdollActive also calls directly after setting the flags.
 * Follow joins or unjoins the limbs and, if asked, switches their colliders. The joints live in
 * the physics world; only their ids are kept here, to hand back on unjoining.
 */
#include "engine/physics/Ragdoll.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorldCalls.h"
#include "engine/physics/Rigidbody.h"

#include <algorithm>

namespace dv {

void Ragdoll::Reflect(TypeBuilder<Ragdoll>& b) {
    b.Field("bodies", &Ragdoll::bodies)
        .Field("swingLimit", &Ragdoll::swingLimit)
        .Field("twistLimit", &Ragdoll::twistLimit)
        .Field("limbsOffWhilePosed", &Ragdoll::limbsOffWhilePosed);
}

void Ragdoll::Awake() {
    if (bodies.empty())
        for (Rigidbody* body : GetGameObject().GetComponentsInChildren<Rigidbody>(true))
            bodies.emplace_back(body);
    IgnoreOwnPairs();
    // Starts posed unless the object was set up free on purpose.
    active_ = AnyBodyFree();
    if (active_) Join();
    SetLimbsOn(active_ || !limbsOffWhilePosed);
}

bool Ragdoll::AnyBodyFree() const {
    // One free limb is enough: with ten limbs and a single kinematic flag cleared, the whole set
    // counts as free. Dead handles are skipped, and an empty list counts as posed.
    return std::any_of(bodies.begin(), bodies.end(), [](auto& h) { return h && !h->isKinematic; });
}

void Ragdoll::FixedUpdate() {
    if (const bool free = AnyBodyFree(); free != active_) Follow(free);
}

void Ragdoll::Follow(bool free) {
    active_ = free;
    if (free) {
        // Colliders come on before Join, which ignores disabled ones when it works out a limb's
        // axis.
        if (limbsOffWhilePosed) SetLimbsOn(true);
        Join();
    } else {
        Unjoin();
        if (limbsOffWhilePosed) SetLimbsOn(false);
    }
}

void Ragdoll::OnDestroy() {
    Unjoin();
}

void Ragdoll::IgnoreOwnPairs() {
    std::vector<Collider*> limbs;
    for (auto& h : bodies)
        if (Rigidbody* body = h.Get())
            for (Collider* c : body->GetGameObject().GetComponents<Collider>())
                limbs.push_back(c);
    Physics::IgnoreCollisionsAmong(limbs);
}

void Ragdoll::SetLimbsOn(bool enabled) {
    for (auto& h : bodies)
        if (Rigidbody* body = h.Get())
            for (Collider* c : body->GetGameObject().GetComponents<Collider>())
                c->SetEnabled(enabled);
}

void Ragdoll::Join() {
    // Repeating SetRagdollActive(true) gets here with joints already held; dropping them first
    // avoids a second set.
    Unjoin();
    if (!Engine::HasCurrent()) return;
    PhysicsWorld::Calls world(PhysicsWorld::Of(Engine::Current()));
    for (auto& h : bodies) {
        Rigidbody* child = h.Get();
        if (!child) continue;
        // Held by the nearest limb above it; the top limb hangs free.
        Rigidbody* parent = nullptr;
        // Bodies not in the list are passed over: with limb A, an unlisted body B under it and
        // limb C under B, C is joined to A.
        for (Transform* t = child->GetTransform().Parent(); t && !parent; t = t->Parent())
            if (Rigidbody* r = t->GetGameObject().GetComponent<Rigidbody>())
                if (std::any_of(bodies.begin(), bodies.end(), [&](auto& b) { return b.Get() == r; }))
                    parent = r;
        if (!parent) continue;
        // The limb's length runs from its joint toward its colliders (or away from its parent).
        const Vector3 pivot = child->GetTransform().Position();
        Vector3 axis = pivot - parent->GetTransform().Position();
        // A collider centred within 0.001 units of the pivot gives no usable direction, so the
        // line from the parent stays. With the pivot at height 1 and the centre straight below at
        // 0.8, the axis is (0, -0.2, 0).
        if (const Collider* c = child->GetGameObject().GetComponent<Collider>(); c && c->Enabled())
            if (const Vector3 toCollider = c->GetBounds().center - pivot; toCollider.SqrMagnitude() > 1e-6f)
                axis = toCollider;
        joints_.push_back(world.AddJoint(*parent, *child, pivot, axis, swingLimit, twistLimit));
    }
}

void Ragdoll::Unjoin() {
    // FindSystem, unlike PhysicsWorld::Of, does not create a world just to remove joints from it.
    if (!joints_.empty() && Engine::HasCurrent())
        if (PhysicsWorld* world = Engine::Current().FindSystem<PhysicsWorld>())
            for (uint32_t j : joints_)
                PhysicsWorld::Calls(*world).RemoveJoint(j);
    joints_.clear();
}

void Ragdoll::SetRagdollActive(bool active) {
    for (auto& h : bodies) {
        Rigidbody* body = h.Get();
        if (!body) continue;
        body->isKinematic = !active;
        body->useGravity = active;
        body->freezeRotation = !active;
        if (active)
            body->WakeUp();
        else {
            body->SetVelocity(Vector3::zero());
            body->SetAngularVelocity(Vector3::zero());
        }
    }
    Follow(active);
}

} // namespace dv
