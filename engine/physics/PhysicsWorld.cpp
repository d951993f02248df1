// The Bullet side of physics. Every collider and body of the scene has a record here; records are
// built lazily (at the next step or query) so that fields set right after AddComponent count.
// Standalone colliders are plain collision objects; the non-trigger colliders on a Rigidbody's own
// object make up that body's compound shape. Pairs are filtered by our own rules (layer matrix,
// ignored pairs, nothing static against static) both in the broadphase and per step.
#include "engine/physics/PhysicsWorldImpl.h"

#include "engine/core/OnDemandSystem.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/PhysicsWorldCalls.h"

namespace dv {

using namespace detail;

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}

PhysicsWorld::~PhysicsWorld() {
    // The engine may be gone already: its objects left the world as they died, so no component is
    // touched here.
}

PhysicsWorld& PhysicsWorld::Of(Engine& engine) {
    return OnDemandSystem<PhysicsWorld>(engine);
}

PhysicsWorld* PhysicsWorld::Find() {
    return Engine::HasCurrent() ? Engine::Current().FindSystem<PhysicsWorld>() : nullptr;
}

size_t PhysicsWorld::ColliderCount() const {
    return size_t(std::count_if(impl_->colliders.begin(), impl_->colliders.end(),
                                [](auto& c) { return c != nullptr; }));
}

void PhysicsWorld::Calls::AddCollider(Collider& collider) {
    if (collider.record_) return;
    auto rec = std::make_unique<ColliderRecord>();
    rec->collider = &collider;
    rec->serial = impl_.nextSerial++;
    rec->controller = dynamic_cast<CharacterController*>(&collider) != nullptr;
    collider.record_ = rec.get();
    collider.serial_ = rec->serial;
    impl_.colliders.push_back(std::move(rec));
    impl_.pending = true;
}

void PhysicsWorld::Calls::RemoveCollider(Collider& collider) {
    ColliderRecord* rec = collider.record_;
    if (!rec) return;
    impl_.Detach(*rec);
    collider.record_ = nullptr;
    collider.serial_ = 0;
    for (auto& c : impl_.colliders)
        if (c.get() == rec) {
            c.reset();
            break;
        }
    impl_.needsCompact = true;
}

void PhysicsWorld::Calls::RefreshCollider(Collider& collider) {
    if (collider.record_) impl_.MarkDirty(*collider.record_);
}

void PhysicsWorld::Calls::AddBody(Rigidbody& body) {
    if (body.record_) return;
    auto rec = std::make_unique<BodyRecord>();
    rec->isBody = true;
    rec->body = &body;
    rec->serial = impl_.nextSerial++;
    body.record_ = rec.get();
    impl_.bodies.push_back(std::move(rec));
    impl_.pending = true;
    ++impl_.bodyChanges;
}

void PhysicsWorld::Calls::RemoveBody(Rigidbody& body) {
    BodyRecord* rec = body.record_;
    if (!rec) return;
    impl_.UnholdJointsOf(rec);
    if (rec->rb && rec->rb->isInWorld()) impl_.world.removeRigidBody(rec->rb.get());
    // Its colliders go back to standing alone (or follow another body) at the next flush.
    for (auto& c : impl_.colliders) {
        if (!c || (c->compoundOf != rec && c->follows != rec)) continue;
        c->compoundOf = nullptr;
        impl_.Detach(*c);
        impl_.MarkDirty(*c);
    }
    body.record_ = nullptr;
    ++impl_.bodyChanges;
    for (auto& b : impl_.bodies)
        if (b.get() == rec) {
            b.reset();
            break;
        }
    impl_.needsCompact = true;
}

uint32_t PhysicsWorld::Calls::AddJoint(Rigidbody& parent, Rigidbody& child, const Vector3& pivot,
                                       const Vector3& axis, float swingDegrees, float twistDegrees) {
    auto j = std::make_unique<PhysicsWorld::Impl::JointRecord>();
    j->id = impl_.nextJoint++;
    j->parent = Handle<Rigidbody>(&parent);
    j->child = Handle<Rigidbody>(&child);
    j->pivot = pivot;
    j->axis = axis;
    j->swing = std::isfinite(swingDegrees) ? swingDegrees : 0;
    j->twist = std::isfinite(twistDegrees) ? twistDegrees : 0;
    const uint32_t id = j->id;
    impl_.joints.push_back(std::move(j));
    return id;
}

void PhysicsWorld::Calls::RemoveJoint(uint32_t joint) {
    std::erase_if(impl_.joints, [&](auto& j) {
        if (j->id != joint) return false;
        impl_.Unhold(*j);
        return true;
    });
}

size_t PhysicsWorld::JointCount() const {
    return size_t(std::count_if(impl_->joints.begin(), impl_->joints.end(),
                                [](auto& j) { return j->constraint != nullptr; }));
}

bool PhysicsWorld::Calls::BodySleeping(const Rigidbody& body) const {
    const BodyRecord* rec = body.record_;
    return rec && rec->rb && rec->rb->getActivationState() == ISLAND_SLEEPING;
}

} // namespace dv
