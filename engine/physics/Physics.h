// The game's entry to physics: scene queries against the current engine's world and the project's
// collision settings (gravity, which layers collide, whether queries see triggers). Settings are
// global, like project settings, and survive scene loads; ResetSettings() restores the defaults.
// Query results point at colliders of the current frame only (see RaycastHit).
#pragma once

#include "engine/physics/Ray.h"
#include "engine/physics/RaycastHit.h"

#include <cstdint>
#include <limits>
#include <span>
#include <vector>

namespace dv {

class Collider;
class PhysicsWorld;

class Physics {
public:
    static constexpr float Infinity = std::numeric_limits<float>::infinity();
    static constexpr uint32_t AllLayers = 0xFFFFFFFFu;
    static constexpr uint32_t DefaultRaycastLayers = ~(1u << 2); ///< all but "Ignore Raycast"

    static PhysicsWorld& World(); ///< the current engine's world, made on first use

    static Vector3 Gravity();
    static void SetGravity(const Vector3& gravity);
    static bool QueriesHitTriggers();
    static void SetQueriesHitTriggers(bool hit);
    /// With it on (the default) queries see transforms moved since the last step.
    static bool AutoSyncTransforms();
    static void SetAutoSyncTransforms(bool on);
    static void SyncTransforms();

    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layerA, int layerB);
    static uint32_t LayerCollisionMask(int layer); ///< the layers that `layer` collides with
    /// Pairs of colliders that never collide nor trigger, e.g. the parts of one ragdoll.
    static void IgnoreCollision(Collider& a, Collider& b, bool ignore = true);
    /// As IgnoreCollision on every pair among `colliders`, without a pair each: they become a group
    /// of their own (leaving any group they were in), and a copy of one is in none. Pairs within a
    /// group stay ignored whatever IgnoreCollision is told about them.
    static void IgnoreCollisionsAmong(std::span<Collider* const> colliders);
    static bool GetIgnoreCollision(const Collider& a, const Collider& b);
    static void ResetSettings();

    /// First hit along the ray within maxDistance on the layers of layerMask. Rays starting inside
    /// a collider do not hit it.
    static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                        float maxDistance = Infinity, uint32_t layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = Infinity,
                        uint32_t layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    /// Did anything block the ray (no hit details).
    static bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance = Infinity,
                        uint32_t layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    /// Every collider along the ray, nearest first, each once.
    static std::vector<RaycastHit>
    RaycastAll(const Ray& ray, float maxDistance = Infinity, uint32_t layerMask = DefaultRaycastLayers,
               QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    /// A sphere swept along the ray; the hit distance is how far its centre travelled.
    static bool SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                           float maxDistance = Infinity, uint32_t layerMask = DefaultRaycastLayers,
                           QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    /// Colliders touching or inside the sphere, in the order they joined the world.
    static std::vector<Collider*>
    OverlapSphere(const Vector3& center, float radius, uint32_t layerMask = AllLayers,
                  QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
};

} // namespace dv
