// Inside the physics world (engine/physics only): the records of colliders and bodies, the pair
// rules, the query callbacks and the world's state. PhysicsWorld.cpp keeps the records, and the
// shapes, the pair filtering, the queries and the step have a file each.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ColliderShape.h"
#include "engine/physics/ContactTracker.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace dv {

namespace detail {

struct BodyRecord;

/// The user pointer of every collision object we add.
struct Entry {
    bool isBody = false;
};

struct ColliderRecord : Entry {
    Collider* collider = nullptr;
    uint32_t serial = 0;
    bool built = false; ///< false until the next flush builds it
    bool controller = false;
    bool placed = false; ///< has been in the world before
    ColliderShape desc;
    Vector3 scale;
    uint64_t version = 0;
    // Owned geometry first, so that the shapes referring to it die before it.
    std::vector<float> meshVertices;
    std::vector<int> meshIndices;
    std::vector<float> heights;
    std::unique_ptr<btTriangleIndexVertexArray> meshArray;
    std::unique_ptr<btCollisionShape> shape;
    btTransform offset = btTransform::getIdentity(); ///< shape frame in the object's frame
    std::unique_ptr<btCollisionObject> object;       ///< when standalone
    BodyRecord* compoundOf = nullptr;                ///< when part of a body's shape
    BodyRecord* follows = nullptr;                   ///< the body it moves with, if any
    // The ancestry and the set of bodies when `follows` was last worked out: while neither changed,
    // a move cannot change it, and the search up the tree is skipped.
    uint64_t followsHierarchy = 0, followsBodies = 0;
    // Controllers: the capsule shrunk by the skin, for sweeps and penetration tests.
    std::unique_ptr<btCapsuleShape> innerShape;
    std::unique_ptr<btCollisionObject> probe;
    float innerRadius = -1, innerCylinder = -1;
};

struct BodyRecord : Entry {
    Rigidbody* body = nullptr;
    uint32_t serial = 0;
    bool built = false;
    bool dirty = true;
    btEmptyShape empty;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> rb;
    std::vector<ColliderRecord*> children;
    struct Applied {
        float mass = -1, drag = -1, angularDrag = -1;
        bool kinematic = false, gravity = true, freeze = false;
        bool operator==(const Applied&) const = default;
        /// The body's settings as applied: clamped into what Bullet accepts.
        static Applied Of(const Rigidbody& b) {
            return {std::max(b.mass, 1e-4f),
                    std::clamp(b.drag, 0.0f, 1.0f),
                    std::clamp(b.angularDrag, 0.0f, 1.0f),
                    b.isKinematic,
                    b.useGravity,
                    b.freezeRotation};
        }
    } applied;
    uint64_t version = 0;
    int depth = 0;
    btTransform stepStart = btTransform::getIdentity(); ///< pose after the previous step
    Vector3 preVelocity;                                ///< velocity going into the current step
};

} // namespace detail

using detail::BodyRecord;
using detail::ColliderRecord;
using detail::Entry;

namespace detail {

inline btVector3 ToBt(const Vector3& v) {
    return btVector3(v.x, v.y, v.z);
}

inline Vector3 FromBt(const btVector3& v) {
    return Vector3(float(v.x()), float(v.y()), float(v.z()));
}

inline btQuaternion ToBt(const Quaternion& q) {
    Quaternion n = q.Normalized();
    return btQuaternion(n.x, n.y, n.z, n.w);
}

inline Quaternion FromBt(const btQuaternion& q) {
    return Quaternion(float(q.x()), float(q.y()), float(q.z()), float(q.w()));
}

inline btTransform ObjectPose(const Transform& t) {
    return btTransform(ToBt(t.Rotation()), ToBt(t.Position()));
}

inline Vector3 AbsScale(const Transform& t) {
    Vector3 s = t.LossyScale();
    auto fix = [](float v) { return std::max(std::fabs(v), 1e-4f); };
    return {fix(s.x), fix(s.y), fix(s.z)};
}

inline int Depth(const Transform& t) {
    int d = 0;
    for (const Transform* p = t.Parent(); p; p = p->Parent())
        ++d;
    return d;
}

inline const Entry* EntryOf(const btCollisionObject* o) {
    return o ? static_cast<const Entry*>(o->getUserPointer()) : nullptr;
}

inline const ColliderRecord* AsCollider(const Entry* e) {
    return e && !e->isBody ? static_cast<const ColliderRecord*>(e) : nullptr;
}

inline const BodyRecord* AsBody(const Entry* e) {
    return e && e->isBody ? static_cast<const BodyRecord*>(e) : nullptr;
}

inline bool IsTrigger(const Entry* e) {
    const ColliderRecord* c = AsCollider(e);
    return c && !c->controller && c->collider->isTrigger;
}

inline bool IsController(const Entry* e) {
    const ColliderRecord* c = AsCollider(e);
    return c && c->controller;
}

inline bool Moving(const Entry* e) {
    if (e->isBody) return true;
    const ColliderRecord* c = AsCollider(e);
    return c->controller || c->follows;
}

inline const BodyRecord* BodyOf(const Entry* e) {
    if (const BodyRecord* b = AsBody(e)) return b;
    return AsCollider(e)->follows;
}

inline GameObject& ObjectOf(const Entry* e) {
    if (const BodyRecord* b = AsBody(e)) return b->body->GetGameObject();
    return AsCollider(e)->collider->GetGameObject();
}

inline bool Solid(const Entry* e) {
    if (const BodyRecord* b = AsBody(e)) return !b->children.empty();
    return AsCollider(e)->shape != nullptr;
}

/// The collider of a record; for a body, its child at a compound index (Bullet reports the child
/// index for convex children; anything else falls back to the first child).
inline Collider* ColliderOf(const Entry* e, int childIndex) {
    if (const ColliderRecord* c = AsCollider(e)) return c->collider;
    const BodyRecord* b = AsBody(e);
    if (!b || b->children.empty()) return nullptr;
    if (childIndex >= 0 && size_t(childIndex) < b->children.size())
        return b->children[size_t(childIndex)]->collider;
    return b->children.front()->collider;
}

// The pair rules (PhysicsFiltering.cpp).
bool AnyPairIgnored(const Entry* a, const Entry* b);

bool LayersCollide(const Entry* a, const Entry* b);

/// Whether a component that a contact of the record is sent to may act on it (`trigger`: an
/// overlap with a trigger rather than a collision).
bool Heard(const Entry* e, bool trigger);

/// Whether two records should produce contacts at all.
bool PairAllowed(const Entry* a, const Entry* b);

/// Whether `other` blocks a controller's capsule.
bool BlocksController(const ColliderRecord& self, const Entry* other);

struct QueryFilter {
    uint32_t layerMask = Physics::AllLayers;
    bool hitTriggers = true;
    bool Passes(const btCollisionObject* o) const;
};

class FilteredDispatcher : public btCollisionDispatcher {
public:
    using btCollisionDispatcher::btCollisionDispatcher;
    bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override;
};

/// Cheap, stable part of the rules: pairs it refuses never reach the narrow phase.
struct BroadphaseFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
};

// Query callbacks, for the queries and for the step's sweep of kinematic bodies.
struct RayHitRecord {
    const btCollisionObject* object = nullptr;
    btScalar fraction = 1;
    btVector3 normal;
    int child = -1;

    static RayHitRecord Of(const btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) {
        RayHitRecord h;
        h.object = r.m_collisionObject;
        h.fraction = r.m_hitFraction;
        h.normal = normalInWorldSpace
                       ? r.m_hitNormalLocal
                       : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        h.child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        return h;
    }
};

struct ClosestRay : btCollisionWorld::RayResultCallback {
    QueryFilter filter;
    const ColliderRecord* controller = nullptr; ///< when set, what blocks it instead of the filter
    RayHitRecord best;
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return controller ? BlocksController(*controller, EntryOf(o)) : filter.Passes(o);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        if (r.m_hitFraction > m_closestHitFraction) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        best = RayHitRecord::Of(r, normalInWorldSpace);
        return r.m_hitFraction;
    }
};

struct AllRays : btCollisionWorld::RayResultCallback {
    QueryFilter filter;
    std::vector<RayHitRecord> hits;
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return filter.Passes(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        m_collisionObject = r.m_collisionObject;
        hits.push_back(RayHitRecord::Of(r, normalInWorldSpace));
        return m_closestHitFraction; // keep going: every hit is wanted
    }
};

/// Closest hit of a swept convex shape. With `direction` set, surfaces the motion leaves or grazes
/// are passed through, so a sweep starting in contact can still slide away.
struct ClosestSweep : btCollisionWorld::ClosestConvexResultCallback {
    ClosestSweep() : ClosestConvexResultCallback(btVector3(0, 0, 0), btVector3(0, 0, 0)) {}
    QueryFilter filter;
    const ColliderRecord* controller = nullptr;
    const btCollisionObject* ignore = nullptr;
    const BodyRecord* ignoreBody = nullptr;
    btVector3 direction{0, 0, 0};
    bool useDirection = false;
    bool heardOnly = false; ///< only what may hear of the touch (the sweeping body does not)
    int child = -1;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (o == ignore) return false;
        const Entry* e = EntryOf(o);
        if (controller) return BlocksController(*controller, e);
        if (ignoreBody && e && BodyOf(e) == ignoreBody) return false;
        if (heardOnly && e && !Heard(e, false)) return false;
        return filter.Passes(o);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        btVector3 n = normalInWorldSpace
                          ? r.m_hitNormalLocal
                          : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        if (useDirection && n.dot(direction) > -1e-4f) return m_closestHitFraction;
        if (r.m_hitFraction > m_closestHitFraction) return m_closestHitFraction;
        child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        return ClosestConvexResultCallback::addSingleResult(r, normalInWorldSpace);
    }
};

/// Contacts of a query object against the world, with penetrating points only.
struct OverlapCallback : btCollisionWorld::ContactResultCallback {
    QueryFilter filter;
    const ColliderRecord* controller = nullptr;
    const btCollisionObject* self = nullptr;
    struct Found {
        const btCollisionObject* object;
        int child;
        btVector3 normal; ///< pointing from the other object towards ours
        btScalar depth;   ///< positive
    };
    std::vector<Found> found;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (controller) return BlocksController(*controller, EntryOf(o));
        return filter.Passes(o);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        if (cp.getDistance() > 0) return 0;
        const bool selfFirst = w0->getCollisionObject() == self;
        const btCollisionObject* other = selfFirst ? w1->getCollisionObject() : w0->getCollisionObject();
        btVector3 n = selfFirst ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
        found.push_back({other, selfFirst ? index1 : index0, n, -cp.getDistance()});
        return 0;
    }
};

} // namespace detail

struct PhysicsWorld::Impl {
    btDefaultCollisionConfiguration config;
    detail::FilteredDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    detail::BroadphaseFilter broadFilter;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};

    std::vector<std::unique_ptr<ColliderRecord>> colliders; ///< registration order; null = removed
    std::vector<std::unique_ptr<BodyRecord>> bodies;
    uint32_t nextSerial = 1;
    bool pending = false; ///< something waits to be built
    bool needsCompact = false;
    int addedSinceOptimize = 0;
    uint64_t bodyChanges = 0; ///< bumped when a body comes or goes
    uint64_t syncedClock = 0; ///< transform clock at the last full sync
    Vector3 appliedGravity{0, 0, 0};
    ContactTracker tracker;

    struct JointRecord {
        uint32_t id = 0;
        Handle<Rigidbody> parent, child;
        Vector3 pivot, axis;
        float swing = 0, twist = 0;
        BodyRecord* parentRecord = nullptr; ///< while it holds
        BodyRecord* childRecord = nullptr;
        std::unique_ptr<btConeTwistConstraint> constraint;
    };
    std::vector<std::unique_ptr<JointRecord>> joints;
    uint32_t nextJoint = 1;

    // The step, the joints and the moves taken from the scene (PhysicsStep.cpp).
    Impl();
    ~Impl();
    void SetGravity(const Vector3& g);
    void Unhold(JointRecord& j);
    /// Joints waiting for both their bodies to be in the world take hold; joints of bodies gone
    /// are dropped.
    void BuildJoints();
    /// Before a body's rigid body dies, the joints on it let go.
    void UnholdJointsOf(const BodyRecord* rec);
    /// Takes moves, shape edits and setting changes from the scene.
    void SyncFromScene();
    /// Before a query: build what is new and, if anything moved since, take the moves.
    void PrepareQuery();
    void ApplyBodyInputs(float dt);
    /// Dynamic bodies move their objects (parents first, so children land where they should),
    /// and what they carry follows at once.
    void WriteBack();
    Vector3 PreStepVelocity(const Collider& c) const;
    /// Kinematic bodies moved by script may pass through something within one step; a sweep over
    /// the move finds what they met first.
    void SweepKinematicBodies();
    void CollectContacts();
    void Step(float dt);

    // Shapes and records built from the components (PhysicsShapes.cpp).
    BodyRecord* OwnBody(const Collider& c);
    BodyRecord* ParentBody(const Collider& c);
    /// The body a collider moves with (its own, else the nearest above it), noting when it looked.
    BodyRecord* Follows(ColliderRecord& rec);
    void Detach(ColliderRecord& rec);
    std::unique_ptr<btCollisionShape> BuildShape(ColliderRecord& rec, const ColliderShape& d,
                                                 const Vector3& s);
    std::unique_ptr<btCollisionShape> BuildMesh(ColliderRecord& rec, const ColliderShape& d, const Vector3& s,
                                                const std::string& name);
    std::unique_ptr<btCollisionShape> BuildTerrain(ColliderRecord& rec, const ColliderShape& d,
                                                   const Vector3& s, const std::string& name);
    btTransform ColliderPose(const ColliderRecord& rec) const;
    void BuildCollider(ColliderRecord& rec);
    void BuildInner(ColliderRecord& rec, float inset);
    void CreateBody(BodyRecord& rec);
    void MarkDirty(ColliderRecord& rec);
    void RebuildBody(BodyRecord& rec);
    void Compact();
    /// Builds whatever was added or changed since the last flush.
    void Flush();

    // For the queries (PhysicsQueries.cpp).
    /// Bullet wants a finite ray; "infinite" reaches just past everything in the world.
    btScalar Reach(const Vector3& origin, float maxDistance);
    void FillHit(RaycastHit& hit, const btCollisionObject* object, int child, const btVector3& point,
                 const btVector3& normal, float distance);
};

} // namespace dv
