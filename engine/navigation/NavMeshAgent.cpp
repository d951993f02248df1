/*
 * Passes an agent's requests to the NavigationWorld, while the component itself holds the
 * settings, the destination and a pointer to its record. OnEnable adds the agent to the world and
 * OnDisable removes it. The movement and path calls reach the world only when record_ is set and
 * NavigationWorld::Find() returns one; otherwise they give false or zero, or do nothing.
 */
#include "engine/navigation/NavMeshAgent.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/navigation/NavigationWorld.h"

namespace dv {

// isStopped is left out, so it is not among the reflected fields, though the copy constructor
// carries it over.
void NavMeshAgent::Reflect(TypeBuilder<NavMeshAgent>& b) {
    b.Field("speed", &NavMeshAgent::speed)
        .Field("angularSpeed", &NavMeshAgent::angularSpeed)
        .Field("acceleration", &NavMeshAgent::acceleration)
        .Field("stoppingDistance", &NavMeshAgent::stoppingDistance)
        .Field("radius", &NavMeshAgent::radius)
        .Field("height", &NavMeshAgent::height)
        .Field("baseOffset", &NavMeshAgent::baseOffset)
        .Field("updatePosition", &NavMeshAgent::updatePosition)
        .Field("updateRotation", &NavMeshAgent::updateRotation);
}

// record_, destination_ and hasDestination_ keep their defaults: a copy must not share the
// original's record, and it starts with nowhere to go.
NavMeshAgent::NavMeshAgent(const NavMeshAgent& other)
    : Component(other), speed(other.speed), angularSpeed(other.angularSpeed),
      acceleration(other.acceleration), stoppingDistance(other.stoppingDistance), radius(other.radius),
      height(other.height), baseOffset(other.baseOffset), updatePosition(other.updatePosition),
      updateRotation(other.updateRotation), isStopped(other.isStopped) {}

NavMeshAgent::~NavMeshAgent() {
    // Find() can return null, so an agent may be destroyed after the world has gone.
    if (record_)
        if (NavigationWorld* world = NavigationWorld::Find()) world->RemoveAgent(*this);
}

void NavMeshAgent::OnEnable() {
    NavigationWorld::Of(Engine::Current()).AddAgent(*this);
}

// Leaves destination_ and hasDestination_ alone, so the goal survives switching off and on.
void NavMeshAgent::OnDisable() {
    if (NavigationWorld* world = NavigationWorld::Find()) world->RemoveAgent(*this);
}

bool NavMeshAgent::SetDestination(const Vector3& target) {
    NavigationWorld* world = record_ ? NavigationWorld::Find() : nullptr;
    // The same point again while the crowd walks it there (a chase of a target standing still
    // asks every frame): the path in hand is the one a new search would find.
    if (hasDestination_ && target == destination_ && world && world->IsHeadingForDestination(*this))
        return true;
    // Stored before the request and kept when it fails, so an agent without a record still
    // remembers where to go.
    destination_ = target;
    hasDestination_ = true;
    return world && world->RequestDestination(*this);
}

void NavMeshAgent::ResetPath() {
    hasDestination_ = false;
    if (NavigationWorld* world = record_ ? NavigationWorld::Find() : nullptr) world->ResetPath(*this);
}

bool NavMeshAgent::Warp(const Vector3& position) {
    // Cleared first, so the destination is forgotten even when the warp fails.
    hasDestination_ = false;
    NavigationWorld* world = record_ ? NavigationWorld::Find() : nullptr;
    return world && world->Warp(*this, position);
}

Vector3 NavMeshAgent::Velocity() const {
    NavigationWorld* world = record_ ? NavigationWorld::Find() : nullptr;
    return world ? world->AgentVelocity(*this) : Vector3::zero();
}

void NavMeshAgent::SetVelocity(const Vector3& velocity) {
    if (NavigationWorld* world = record_ ? NavigationWorld::Find() : nullptr)
        world->SetAgentVelocity(*this, velocity);
}

// 0 also stands for no record or no world, so check IsOnNavMesh before reading it as arrival.
float NavMeshAgent::RemainingDistance() const {
    NavigationWorld* world = record_ ? NavigationWorld::Find() : nullptr;
    return world ? world->RemainingDistance(*this) : 0.0f;
}

bool NavMeshAgent::PathPending() const {
    NavigationWorld* world = record_ ? NavigationWorld::Find() : nullptr;
    return world && world->PathPending(*this);
}

bool NavMeshAgent::HasPath() const {
    NavigationWorld* world = record_ ? NavigationWorld::Find() : nullptr;
    return world && world->HasPath(*this);
}

bool NavMeshAgent::IsOnNavMesh() const {
    NavigationWorld* world = record_ ? NavigationWorld::Find() : nullptr;
    return world && world->IsOnNavMesh(*this);
}

} // namespace dv
