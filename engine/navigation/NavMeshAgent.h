// Moves its object over the navigation mesh towards a destination, steering around other agents,
// once a frame after Update. Switching it off takes it off the mesh; switching it on again puts it
// back where its object now stands and walks on to the destination it had.
#pragma once

#include "engine/assets/TypeBuilder.h"
#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

namespace dv {

namespace detail {
struct AgentRecord;
}

class NavMeshAgent : public Component {
public:
    NavMeshAgent() = default;
    NavMeshAgent(const NavMeshAgent& other);
    ~NavMeshAgent() override;

    float speed = 3.5f;            ///< top speed, units per second
    float angularSpeed = 120.0f;   ///< turning, degrees per second, when updateRotation
    float acceleration = 8.0f;     ///< units per second squared
    float stoppingDistance = 0.0f; ///< stops this close to the destination
    float radius = 0.5f;
    float height = 2.0f;
    float baseOffset = 0.0f;    ///< the object's height above the mesh surface
    bool updatePosition = true; ///< whether it moves its object
    bool updateRotation = true; ///< whether it turns its object to face where it walks
    bool isStopped = false;     ///< holds still, keeping the destination

    /// Walks to the mesh point nearest `target`. False when the agent is not on a mesh (it then
    /// keeps the destination and walks once it is placed).
    bool SetDestination(const Vector3& target);
    Vector3 Destination() const { return destination_; }
    bool HasDestination() const { return hasDestination_; }
    void ResetPath();
    /// Moves to the mesh point nearest `position` at once, dropping the path. False off the mesh.
    bool Warp(const Vector3& position);

    Vector3 Velocity() const;
    void SetVelocity(const Vector3& velocity);
    /// Along the path to the destination; the straight distance while the path is being found,
    /// 0 without a destination.
    float RemainingDistance() const;
    bool PathPending() const;
    bool HasPath() const;
    bool IsOnNavMesh() const;

    static void Reflect(TypeBuilder<NavMeshAgent>& b);
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class NavigationWorld;
    detail::AgentRecord* record_ = nullptr;
    Vector3 destination_;
    bool hasDestination_ = false;
};

} // namespace dv
