// The simulation behind the physics components: one per engine, made on first use and driven by
// the frame loop's fixed step, so it stands still at time scale 0. Each step it takes the scene's
// transforms (moved objects are teleported exactly), advances the bodies, writes dynamic bodies
// back and then delivers trigger and collision callbacks. Game code goes through Physics and the
// components, which reach the world through PhysicsWorld::Calls.
#pragma once

#include "engine/core/Engine.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Ray.h"
#include "engine/physics/RaycastHit.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace dv {

class CharacterController;
class Collider;
class Rigidbody;

class PhysicsWorld final : public EngineSystem {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    static PhysicsWorld& Of(Engine& engine); ///< made and registered on first use
    static PhysicsWorld* Find();             ///< the current engine's world, or null if none yet

    void FixedStep(float dt) override;
    void SceneUnloading(Scene& scene) override;

    // Queries; see Physics for the contracts.
    bool Raycast(const Ray& ray, float maxDistance, uint32_t layerMask, bool hitTriggers, RaycastHit* hit);
    void RaycastAll(const Ray& ray, float maxDistance, uint32_t layerMask, bool hitTriggers,
                    std::vector<RaycastHit>& hits);
    bool SphereCast(const Ray& ray, float radius, float maxDistance, uint32_t layerMask, bool hitTriggers,
                    RaycastHit* hit);
    void OverlapSphere(const Vector3& center, float radius, uint32_t layerMask, bool hitTriggers,
                       std::vector<Collider*>& out);
    /// Applies transform and shape changes made since the last step now.
    void SyncTransforms();
    /// The layer matrix changed: every pair is filtered again from the next step.
    void FiltersChanged();
    /// The rules for pairs with this collider changed (an ignored pair).
    void FiltersChanged(const Collider& collider);
    size_t ColliderCount() const;

    size_t JointCount() const; ///< joints that hold now

    /// The physics components' own calls (PhysicsWorldCalls.h).
    class Calls;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace dv
