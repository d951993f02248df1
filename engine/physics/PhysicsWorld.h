// The simulation behind the physics components: one per engine, made on first use and driven by
// the frame loop's fixed step, so it stands still at time scale 0. Each step it takes the scene's
// transforms (moved objects are teleported exactly), advances the bodies, writes dynamic bodies
// back and then delivers trigger and collision callbacks. Game code goes through Physics and the
// components; the rest of this interface is for them.
#pragma once

#include "engine/core/Engine.h"
#include "engine/math/Bounds.h"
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

    // For the physics components.
    void AddCollider(Collider& collider);
    void RemoveCollider(Collider& collider);
    void RefreshCollider(Collider& collider);
    Bounds ColliderBounds(const Collider& collider);
    void AddBody(Rigidbody& body);
    void RemoveBody(Rigidbody& body);
    bool BodySleeping(const Rigidbody& body) const;

    /// A ball joint holding `child` to `parent` at `pivot` (world): the child may swing up to
    /// `swingDegrees` away from `axis` (world, the child's length from the pivot) and twist about
    /// it by up to `twistDegrees`; the two stop colliding with each other. It takes hold at the
    /// next step (both bodies as they are then) and lasts until RemoveJoint or either body goes.
    uint32_t AddJoint(Rigidbody& parent, Rigidbody& child, const Vector3& pivot, const Vector3& axis,
                      float swingDegrees, float twistDegrees);
    void RemoveJoint(uint32_t joint);
    size_t JointCount() const; ///< joints that hold now

    /// First blocking surface met by the controller's capsule shrunk by `inset`, swept from one
    /// capsule centre to another; surfaces the capsule moves away from are passed through.
    struct SweepHit {
        float distance = 0;
        Vector3 point, normal;
        Collider* collider = nullptr;
    };
    bool SweepController(const CharacterController& controller, const Vector3& from, const Vector3& to,
                         float inset, SweepHit& hit);
    /// First surface the controller could stand on along a segment (a thin ray, same filter).
    bool RaycastForController(const CharacterController& controller, const Vector3& from, const Vector3& to,
                              SweepHit& hit);
    /// The shortest push that takes the shrunk capsule at `at` out of every solid it overlaps.
    bool ControllerPenetration(const CharacterController& controller, const Vector3& at, float inset,
                               Vector3& push);
    /// Puts the controller's capsule at a new centre at once (after a Move).
    void PlaceController(CharacterController& controller, const Vector3& capsuleCenter);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace dv
