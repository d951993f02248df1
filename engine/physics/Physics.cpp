/*
 * Keeps the global collision settings in one static object and forwards scene queries to the
 * current engine's PhysicsWorld. Queries obtain the world through World(), while changes to the
 * settings look for one with Find() and do without it when there is none. A change to which pairs
 * may meet is stored first and reported to the world afterwards, so that cached pairs are tested
 * again under the new rules. Ignored pairs live in a table here, but group membership is stamped
 * on the colliders themselves, and GetIgnoreCollision consults both.
 */
#include "engine/physics/Physics.h"

#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <array>
#include <map>
#include <utility>

namespace dv {

namespace {

struct Settings {
    Vector3 gravity{0.0f, -9.81f, 0.0f};
    bool queriesHitTriggers = true;
    bool autoSyncTransforms = true;
    // Element i holds the layers that layer i collides with, one bit per layer. The table starts
    // with everything colliding and is kept symmetric by IgnoreLayerCollision.
    std::array<uint32_t, Layers::Count> layerMasks = [] {
        std::array<uint32_t, Layers::Count> m{};
        m.fill(Layers::AllMask);
        return m;
    }();
    /// Ignored collider pairs, keyed by handle identity (lower key first).
    std::map<std::pair<uint64_t, uint64_t>, std::pair<Handle<Collider>, Handle<Collider>>> ignoredPairs;
    size_t ignoredPairsAfterPrune = 0; ///< size of the table when dead pairs were last dropped
};

Settings& S() {
    static Settings settings;
    return settings;
}

bool ValidLayer(int layer) {
    return layer >= 0 && layer < Layers::Count;
}

// UseGlobal is resolved when the query is made, so a later change of the setting affects only
// later queries. A value other than Collide or UseGlobal leaves triggers out.
bool HitTriggers(QueryTriggerInteraction q) {
    return q == QueryTriggerInteraction::Collide ||
           (q == QueryTriggerInteraction::UseGlobal && S().queriesHitTriggers);
}

void NotifyWorld() {
    if (PhysicsWorld* world = PhysicsWorld::Find()) world->FiltersChanged();
}

// Ordering the two keys makes (a, b) and (b, a) the same entry, so callers may pass the colliders
// either way round.
std::pair<uint64_t, uint64_t> PairKey(const Collider& a, const Collider& b) {
    uint64_t ka = Handle<Collider>(const_cast<Collider*>(&a)).Key();
    uint64_t kb = Handle<Collider>(const_cast<Collider*>(&b)).Key();
    return ka < kb ? std::pair{ka, kb} : std::pair{kb, ka};
}

} // namespace

PhysicsWorld& Physics::World() {
    return PhysicsWorld::Of(Engine::Current());
}

Vector3 Physics::Gravity() {
    return S().gravity;
}
void Physics::SetGravity(const Vector3& gravity) {
    S().gravity = gravity;
}
bool Physics::QueriesHitTriggers() {
    return S().queriesHitTriggers;
}
void Physics::SetQueriesHitTriggers(bool hit) {
    S().queriesHitTriggers = hit;
}
bool Physics::AutoSyncTransforms() {
    return S().autoSyncTransforms;
}
void Physics::SetAutoSyncTransforms(bool on) {
    S().autoSyncTransforms = on;
}

void Physics::SyncTransforms() {
    if (PhysicsWorld* world = PhysicsWorld::Find()) world->SyncTransforms();
}

void Physics::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    if (!ValidLayer(layerA) || !ValidLayer(layerB)) {
        Log::Warning("IgnoreLayerCollision: layer out of range (", layerA, ", ", layerB, ")");
        return;
    }
    // Both rows change together: ignoring layers 2 and 5 clears bit 5 of row 2 and bit 2 of row 5.
    // Changing one alone would make the answer depend on the order of the pair.
    auto& m = S().layerMasks;
    if (ignore) {
        m[size_t(layerA)] &= ~(1u << layerB);
        m[size_t(layerB)] &= ~(1u << layerA);
    } else {
        m[size_t(layerA)] |= 1u << layerB;
        m[size_t(layerB)] |= 1u << layerA;
    }
    NotifyWorld();
}

bool Physics::GetIgnoreLayerCollision(int layerA, int layerB) {
    // A bad layer counts as not ignored here, whereas LayerCollisionMask gives it an empty mask.
    if (!ValidLayer(layerA) || !ValidLayer(layerB)) return false;
    return (S().layerMasks[size_t(layerA)] & (1u << layerB)) == 0;
}

uint32_t Physics::LayerCollisionMask(int layer) {
    return ValidLayer(layer) ? S().layerMasks[size_t(layer)] : 0;
}

void Physics::IgnoreCollision(Collider& a, Collider& b, bool ignore) {
    auto& pairs = S().ignoredPairs;
    // Forget pairs whose colliders are gone, so the table does not grow with every dead ragdoll;
    // only once it has doubled, so that a ragdoll's many pairs cost a sweep each in all.
    size_t& pruned = S().ignoredPairsAfterPrune;
    // The first sweep comes at 64 entries. If a sweep leaves 100 live pairs, the next one waits
    // until the table holds 264.
    if (pairs.size() >= 2 * pruned + 64) {
        std::erase_if(pairs, [](const auto& kv) { return !kv.second.first || !kv.second.second; });
        pruned = pairs.size();
    }
    if (ignore)
        pairs[PairKey(a, b)] = {Handle<Collider>(&a), Handle<Collider>(&b)};
    else
        pairs.erase(PairKey(a, b));
    // Telling the world about one side is enough, because the cached pair is dropped through
    // either collider's proxy.
    if (PhysicsWorld* world = PhysicsWorld::Find()) world->FiltersChanged(a);
}

void Physics::IgnoreCollisionsAmong(std::span<Collider* const> colliders) {
    // Not reset with the settings: a group handed out before must never be handed out again.
    static uint32_t lastGroup = 0;
    // Zero marks a collider without a group, so the counter steps over it when it wraps.
    if (++lastGroup == 0) ++lastGroup;
    for (Collider* c : colliders)
        c->ignoreGroup_ = lastGroup;
    if (PhysicsWorld* world = PhysicsWorld::Find())
        for (Collider* c : colliders)
            world->FiltersChanged(*c);
}

bool Physics::GetIgnoreCollision(const Collider& a, const Collider& b) {
    // The group is checked before the table, which is why removing a pair with IgnoreCollision
    // cannot separate two members of one group.
    if (a.ignoreGroup_ != 0 && a.ignoreGroup_ == b.ignoreGroup_) return true;
    auto& pairs = S().ignoredPairs;
    return !pairs.empty() && pairs.count(PairKey(a, b)) != 0;
}

void Physics::ResetSettings() {
    // This also empties the ignored pairs. Groups are stored on the colliders and stay in force.
    S() = Settings{};
    NotifyWorld();
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                      uint32_t layerMask, QueryTriggerInteraction triggers) {
    return Raycast(Ray(origin, direction), hit, maxDistance, layerMask, triggers);
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, uint32_t layerMask,
                      QueryTriggerInteraction triggers) {
    return World().Raycast(ray, maxDistance, layerMask, HitTriggers(triggers), &hit);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, uint32_t layerMask,
                      QueryTriggerInteraction triggers) {
    return World().Raycast(Ray(origin, direction), maxDistance, layerMask, HitTriggers(triggers), nullptr);
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, uint32_t layerMask,
                                            QueryTriggerInteraction triggers) {
    std::vector<RaycastHit> hits;
    World().RaycastAll(ray, maxDistance, layerMask, HitTriggers(triggers), hits);
    return hits;
}

bool Physics::SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                         float maxDistance, uint32_t layerMask, QueryTriggerInteraction triggers) {
    return World().SphereCast(Ray(origin, direction), radius, maxDistance, layerMask, HitTriggers(triggers),
                              &hit);
}

std::vector<Collider*> Physics::OverlapSphere(const Vector3& center, float radius, uint32_t layerMask,
                                              QueryTriggerInteraction triggers) {
    std::vector<Collider*> out;
    World().OverlapSphere(center, radius, layerMask, HitTriggers(triggers), out);
    return out;
}

} // namespace dv
