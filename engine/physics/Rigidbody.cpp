/*
 * Keeps a body's settings and its pending motion until the physics step. The setters and AddForce
 * only store values and flags in the object, while registration goes through PhysicsWorld::Calls:
 * OnEnable adds the body, and OnDisable or the destructor removes it.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorldCalls.h"

namespace dv {

void Rigidbody::Reflect(TypeBuilder<Rigidbody>& b) {
    b.Field("mass", &Rigidbody::mass)
        .Field("drag", &Rigidbody::drag)
        .Field("angularDrag", &Rigidbody::angularDrag)
        .Field("isKinematic", &Rigidbody::isKinematic)
        .Field("useGravity", &Rigidbody::useGravity)
        .Field("freezeRotation", &Rigidbody::freezeRotation);
}

// Copies settings only: record_, velocities and pending forces start at their defaults, so the
// copy is not registered through the original's record.
Rigidbody::Rigidbody(const Rigidbody& other)
    : Component(other), mass(other.mass), drag(other.drag), angularDrag(other.angularDrag),
      isKinematic(other.isKinematic), useGravity(other.useGravity), freezeRotation(other.freezeRotation) {}

Rigidbody::~Rigidbody() {
    if (record_)
        if (PhysicsWorld* world = PhysicsWorld::Find()) PhysicsWorld::Calls(*world).RemoveBody(*this);
}

void Rigidbody::SetVelocity(const Vector3& velocity) {
    velocity_ = velocity;
    velocitySet_ = true;
}

void Rigidbody::SetAngularVelocity(const Vector3& velocity) {
    angularVelocity_ = velocity;
    angularSet_ = true;
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    if (isKinematic) return;
    switch (mode) {
    case ForceMode::Force:
        force_ += force;
        break;
    case ForceMode::Acceleration:
        // Turned into newtons with the mass at the time of the call: mass 2 and acceleration 3 add
        // 6, and a later change of mass does not rescale it.
        force_ += force * mass;
        break;
    case ForceMode::Impulse:
        impulse_ += force;
        break;
    case ForceMode::VelocityChange:
        velocityChange_ += force;
        break;
    }
    wakeRequested_ = true;
}

// A body without a record, or with no world to ask, counts as awake.
bool Rigidbody::IsSleeping() const {
    PhysicsWorld* world = record_ ? PhysicsWorld::Find() : nullptr;
    return world && PhysicsWorld::Calls(*world).BodySleeping(*this);
}

void Rigidbody::WakeUp() {
    wakeRequested_ = true;
}

void Rigidbody::OnEnable() {
    PhysicsWorld::Calls(PhysicsWorld::Of(Engine::Current())).AddBody(*this);
}

void Rigidbody::OnDisable() {
    if (PhysicsWorld* world = PhysicsWorld::Find()) PhysicsWorld::Calls(*world).RemoveBody(*this);
}

} // namespace dv
