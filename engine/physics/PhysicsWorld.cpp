// The Bullet side of physics. Every collider and body of the scene has a record here; records are
// built lazily (at the next step or query) so that fields set right after AddComponent count.
// Standalone colliders are plain collision objects; the non-trigger colliders on a Rigidbody's own
// object make up that body's compound shape. Pairs are filtered by our own rules (layer matrix,
// ignored pairs, nothing static against static) both in the broadphase and per step.
#include "engine/physics/PhysicsWorld.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/OnDemandSystem.h"
#include "engine/core/Time.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ContactTracker.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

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

namespace {

btVector3 ToBt(const Vector3& v) {
    return btVector3(v.x, v.y, v.z);
}
Vector3 FromBt(const btVector3& v) {
    return Vector3(float(v.x()), float(v.y()), float(v.z()));
}
btQuaternion ToBt(const Quaternion& q) {
    Quaternion n = q.Normalized();
    return btQuaternion(n.x, n.y, n.z, n.w);
}
Quaternion FromBt(const btQuaternion& q) {
    return Quaternion(float(q.x()), float(q.y()), float(q.z()), float(q.w()));
}

btTransform ObjectPose(const Transform& t) {
    return btTransform(ToBt(t.Rotation()), ToBt(t.Position()));
}

Vector3 AbsScale(const Transform& t) {
    Vector3 s = t.LossyScale();
    auto fix = [](float v) { return std::max(std::fabs(v), 1e-4f); };
    return {fix(s.x), fix(s.y), fix(s.z)};
}

int Depth(const Transform& t) {
    int d = 0;
    for (const Transform* p = t.Parent(); p; p = p->Parent())
        ++d;
    return d;
}

const Entry* EntryOf(const btCollisionObject* o) {
    return o ? static_cast<const Entry*>(o->getUserPointer()) : nullptr;
}
const ColliderRecord* AsCollider(const Entry* e) {
    return e && !e->isBody ? static_cast<const ColliderRecord*>(e) : nullptr;
}
const BodyRecord* AsBody(const Entry* e) {
    return e && e->isBody ? static_cast<const BodyRecord*>(e) : nullptr;
}

bool IsTrigger(const Entry* e) {
    const ColliderRecord* c = AsCollider(e);
    return c && !c->controller && c->collider->isTrigger;
}
bool IsController(const Entry* e) {
    const ColliderRecord* c = AsCollider(e);
    return c && c->controller;
}
bool Moving(const Entry* e) {
    if (e->isBody) return true;
    const ColliderRecord* c = AsCollider(e);
    return c->controller || c->follows;
}
const BodyRecord* BodyOf(const Entry* e) {
    if (const BodyRecord* b = AsBody(e)) return b;
    return AsCollider(e)->follows;
}
GameObject& ObjectOf(const Entry* e) {
    if (const BodyRecord* b = AsBody(e)) return b->body->GetGameObject();
    return AsCollider(e)->collider->GetGameObject();
}
bool Solid(const Entry* e) {
    if (const BodyRecord* b = AsBody(e)) return !b->children.empty();
    return AsCollider(e)->shape != nullptr;
}

/// The collider of a record; for a body, its child at a compound index (Bullet reports the child
/// index for convex children; anything else falls back to the first child).
Collider* ColliderOf(const Entry* e, int childIndex) {
    if (const ColliderRecord* c = AsCollider(e)) return c->collider;
    const BodyRecord* b = AsBody(e);
    if (!b || b->children.empty()) return nullptr;
    if (childIndex >= 0 && size_t(childIndex) < b->children.size())
        return b->children[size_t(childIndex)]->collider;
    return b->children.front()->collider;
}

bool AnyPairIgnored(const Entry* a, const Entry* b) {
    auto each = [](const Entry* e, auto&& f) {
        if (const ColliderRecord* c = AsCollider(e)) return f(*c->collider);
        for (const ColliderRecord* child : AsBody(e)->children)
            if (f(*child->collider)) return true;
        return false;
    };
    return each(a, [&](const Collider& ca) {
        return each(b, [&](const Collider& cb) { return Physics::GetIgnoreCollision(ca, cb); });
    });
}

bool LayersCollide(const Entry* a, const Entry* b) {
    return (Physics::LayerCollisionMask(ObjectOf(a).Layer()) & (1u << ObjectOf(b).Layer())) != 0;
}

/// Whether two records should produce contacts at all.
bool PairAllowed(const Entry* a, const Entry* b) {
    if (!a || !b || a == b) return false;
    if (!Moving(a) && !Moving(b)) return false;
    const BodyRecord* ba = BodyOf(a);
    if (ba && ba == BodyOf(b)) return false;
    if (!Solid(a) || !Solid(b)) return false;
    // The controller resolves static geometry itself; here it only meets triggers and bodies.
    if (IsController(a) && (IsController(b) || (!IsTrigger(b) && !Moving(b)))) return false;
    if (IsController(b) && !IsTrigger(a) && !Moving(a)) return false;
    if (!LayersCollide(a, b)) return false;
    return !AnyPairIgnored(a, b);
}

/// Whether `other` blocks a controller's capsule.
bool BlocksController(const ColliderRecord& self, const Entry* other) {
    if (!other || other == &self || !Solid(other) || IsTrigger(other) || IsController(other)) return false;
    // What the character carries (weapons, the camera rig) never blocks it.
    if (ObjectOf(other).GetTransform().IsChildOf(self.collider->GetTransform())) return false;
    if (!LayersCollide(&self, other)) return false;
    return !AnyPairIgnored(&self, other);
}

struct QueryFilter {
    uint32_t layerMask = Physics::AllLayers;
    bool hitTriggers = true;
    bool Passes(const btCollisionObject* o) const {
        const Entry* e = EntryOf(o);
        if (!e || !Solid(e)) return false;
        if (!hitTriggers && IsTrigger(e)) return false;
        return (layerMask & (1u << ObjectOf(e).Layer())) != 0;
    }
};

class FilteredDispatcher : public btCollisionDispatcher {
public:
    using btCollisionDispatcher::btCollisionDispatcher;
    bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
        return btCollisionDispatcher::needsCollision(a, b) && PairAllowed(EntryOf(a), EntryOf(b));
    }
};

/// Cheap, stable part of the rules: pairs it refuses never reach the narrow phase.
struct BroadphaseFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        const Entry* a = EntryOf(static_cast<const btCollisionObject*>(p0->m_clientObject));
        const Entry* b = EntryOf(static_cast<const btCollisionObject*>(p1->m_clientObject));
        if (!a || !b) return true; // not ours (temporary query objects)
        if (!Moving(a) && !Moving(b)) return false;
        const BodyRecord* ba = BodyOf(a);
        return !(ba && ba == BodyOf(b));
    }
};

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
    int child = -1;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (o == ignore) return false;
        const Entry* e = EntryOf(o);
        if (controller) return BlocksController(*controller, e);
        if (ignoreBody && e && BodyOf(e) == ignoreBody) return false;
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

} // namespace

// -----------------------------------------------------------------------------------------------

struct PhysicsWorld::Impl {
    btDefaultCollisionConfiguration config;
    FilteredDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    BroadphaseFilter broadFilter;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};

    std::vector<std::unique_ptr<ColliderRecord>> colliders; ///< registration order; null = removed
    std::vector<std::unique_ptr<BodyRecord>> bodies;
    uint32_t nextSerial = 1;
    bool pending = false; ///< something waits to be built
    bool needsCompact = false;
    int addedSinceOptimize = 0;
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

    void Unhold(JointRecord& j) {
        if (j.constraint) world.removeConstraint(j.constraint.get());
        j.constraint.reset();
        j.parentRecord = j.childRecord = nullptr;
    }

    /// Joints waiting for both their bodies to be in the world take hold; joints of bodies gone
    /// are dropped.
    void BuildJoints() {
        std::erase_if(joints, [&](auto& j) {
            if (j->parent && j->child) return false;
            Unhold(*j);
            return true;
        });
        for (auto& jp : joints) {
            JointRecord& j = *jp;
            if (j.constraint) continue;
            BodyRecord* a = j.parent->record_;
            BodyRecord* b = j.child->record_;
            if (!a || !b || a == b || !a->rb || !b->rb) continue;
            Vector3 axis = j.axis.Normalized();
            if (axis.SqrMagnitude() < 0.5f) axis = Vector3::down();
            btVector3 from(1, 0, 0), to = ToBt(axis);
            const btTransform frame(shortestArcQuatNormalize2(from, to), ToBt(j.pivot));
            j.constraint = std::make_unique<btConeTwistConstraint>(
                *a->rb, *b->rb, a->rb->getWorldTransform().inverse() * frame,
                b->rb->getWorldTransform().inverse() * frame);
            const auto radians = [](float degrees) {
                return btScalar(std::clamp(degrees, 0.0f, 180.0f) * SIMD_PI / 180);
            };
            j.constraint->setLimit(radians(j.swing), radians(j.swing), radians(j.twist));
            world.addConstraint(j.constraint.get(), true);
            j.parentRecord = a;
            j.childRecord = b;
        }
    }

    /// Before a body's rigid body dies, the joints on it let go.
    void UnholdJointsOf(const BodyRecord* rec) {
        for (auto& j : joints)
            if (j->parentRecord == rec || j->childRecord == rec) Unhold(*j);
    }

    Impl() {
        broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&broadFilter);
        world.setForceUpdateAllAabbs(false); // static objects are updated when they move
        world.getDispatchInfo().m_allowedCcdPenetration = 0.001f;
        SetGravity(Physics::Gravity());
    }
    ~Impl() {
        for (auto& j : joints)
            Unhold(*j);
        for (auto& b : bodies)
            if (b && b->rb && b->rb->isInWorld()) world.removeRigidBody(b->rb.get());
        for (auto& c : colliders)
            if (c && c->object && c->object->getBroadphaseHandle())
                world.removeCollisionObject(c->object.get());
    }

    void SetGravity(const Vector3& g) {
        appliedGravity = g;
        world.setGravity(ToBt(g));
    }

    // ---- building ------------------------------------------------------------------------

    BodyRecord* OwnBody(const Collider& c) {
        Rigidbody* rb = c.GetGameObject().GetComponent<Rigidbody>();
        return rb && rb->record_ ? rb->record_ : nullptr;
    }
    BodyRecord* ParentBody(const Collider& c) {
        for (Transform* t = c.GetTransform().Parent(); t; t = t->Parent())
            if (Rigidbody* rb = t->GetGameObject().GetComponent<Rigidbody>(); rb && rb->record_)
                return rb->record_;
        return nullptr;
    }

    void Detach(ColliderRecord& rec) {
        if (rec.object) {
            if (rec.object->getBroadphaseHandle()) world.removeCollisionObject(rec.object.get());
            rec.object.reset();
        }
        if (BodyRecord* b = rec.compoundOf) {
            if (b->compound && rec.shape) b->compound->removeChildShape(rec.shape.get());
            std::erase(b->children, &rec);
            b->dirty = true;
            pending = true;
            rec.compoundOf = nullptr;
        }
        rec.follows = nullptr;
    }

    std::unique_ptr<btCollisionShape> BuildShape(ColliderRecord& rec, const ColliderShape& d,
                                                 const Vector3& s) {
        const std::string& name = rec.collider->GetGameObject().Name();
        rec.offset = btTransform(btQuaternion::getIdentity(), ToBt(Vector3::Scale(d.center, s)));
        rec.meshArray.reset();
        rec.meshVertices.clear();
        rec.meshIndices.clear();
        rec.heights.clear();
        switch (d.kind) {
        case ColliderShape::Kind::None:
            return nullptr;
        case ColliderShape::Kind::Box: {
            Vector3 he = Vector3::Scale(d.size, s) * 0.5f;
            he = {std::max(std::fabs(he.x), 1e-3f), std::max(std::fabs(he.y), 1e-3f),
                  std::max(std::fabs(he.z), 1e-3f)};
            auto box = std::make_unique<btBoxShape>(ToBt(he));
            const float smallest = std::min({he.x, he.y, he.z});
            if (smallest < 2 * box->getMargin()) box->setMargin(smallest * 0.5f);
            return box;
        }
        case ColliderShape::Kind::Sphere: {
            const float r = std::fabs(d.radius) * std::max({s.x, s.y, s.z});
            if (!(r > 0)) {
                Log::Warning("sphere collider on '", name, "' has no radius; it collides with nothing");
                return nullptr;
            }
            return std::make_unique<btSphereShape>(r);
        }
        case ColliderShape::Kind::Capsule: {
            const int a = std::clamp(d.axis, 0, 2);
            const float r = std::fabs(d.radius) * std::max(s[(a + 1) % 3], s[(a + 2) % 3]);
            const float h = std::fabs(d.height) * s[a];
            if (!(r > 0)) {
                Log::Warning("capsule collider on '", name, "' has no radius; it collides with nothing");
                return nullptr;
            }
            const float cylinder = std::max(0.0f, h - 2 * r);
            if (a == 0) return std::make_unique<btCapsuleShapeX>(r, cylinder);
            if (a == 2) return std::make_unique<btCapsuleShapeZ>(r, cylinder);
            return std::make_unique<btCapsuleShape>(r, cylinder);
        }
        case ColliderShape::Kind::Mesh:
            return BuildMesh(rec, d, s, name);
        case ColliderShape::Kind::Terrain:
            return BuildTerrain(rec, d, s, name);
        }
        return nullptr;
    }

    std::unique_ptr<btCollisionShape> BuildMesh(ColliderRecord& rec, const ColliderShape& d, const Vector3& s,
                                                const std::string& name) {
        static const std::vector<Vector3> none;
        static const std::vector<int> noIndices;
        const auto& vertices = d.vertices ? *d.vertices : none;
        const auto& indices = d.indices ? *d.indices : noIndices;
        if (indices.size() % 3 != 0)
            Log::Warning("mesh collider on '", name, "': ", indices.size(),
                         " indices is not a whole number of triangles");
        size_t skipped = 0;
        for (size_t i = 0; i + 2 < indices.size(); i += 3) {
            const int t[3] = {indices[i], indices[i + 1], indices[i + 2]};
            bool ok = true;
            for (int k : t)
                ok = ok && k >= 0 && size_t(k) < vertices.size();
            if (!ok) {
                ++skipped;
                continue;
            }
            rec.meshIndices.insert(rec.meshIndices.end(), t, t + 3);
        }
        if (skipped)
            Log::Warning("mesh collider on '", name, "': skipped ", skipped, " triangles with bad indices");
        if (rec.meshIndices.empty()) {
            Log::Warning("mesh collider on '", name, "' has no triangles; it collides with nothing");
            return nullptr;
        }
        rec.meshVertices.reserve(vertices.size() * 3);
        for (const Vector3& v : vertices) {
            Vector3 p = Vector3::Scale(v, s);
            rec.meshVertices.insert(rec.meshVertices.end(), {p.x, p.y, p.z});
        }
        btIndexedMesh mesh;
        mesh.m_numTriangles = int(rec.meshIndices.size() / 3);
        mesh.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(rec.meshIndices.data());
        mesh.m_triangleIndexStride = 3 * sizeof(int);
        mesh.m_numVertices = int(vertices.size());
        mesh.m_vertexBase = reinterpret_cast<const unsigned char*>(rec.meshVertices.data());
        mesh.m_vertexStride = 3 * sizeof(float);
        mesh.m_indexType = PHY_INTEGER;
        mesh.m_vertexType = PHY_FLOAT;
        rec.meshArray = std::make_unique<btTriangleIndexVertexArray>();
        rec.meshArray->addIndexedMesh(mesh, PHY_INTEGER);
        return std::make_unique<btBvhTriangleMeshShape>(rec.meshArray.get(), true);
    }

    std::unique_ptr<btCollisionShape> BuildTerrain(ColliderRecord& rec, const ColliderShape& d,
                                                   const Vector3& s, const std::string& name) {
        const int res = d.resolution;
        if (res < 2 || !d.heights) {
            Log::Warning("terrain collider on '", name, "' needs a resolution of at least 2 (has ", res,
                         "); it collides with nothing");
            return nullptr;
        }
        const size_t count = size_t(res) * size_t(res);
        const auto& src = *d.heights;
        if (src.size() != count)
            Log::Warning("terrain collider on '", name, "' has ", src.size(), " heights for ", count,
                         " samples; missing ones are 0");
        const float sizeX = std::fabs(d.size.x * s.x), sizeY = d.size.y * s.y,
                    sizeZ = std::fabs(d.size.z * s.z);
        rec.heights.resize(count, 0.0f);
        float lo = 0, hi = 0;
        for (size_t i = 0; i < count; ++i) {
            float h = i < src.size() && std::isfinite(src[i]) ? src[i] * sizeY : 0.0f;
            rec.heights[i] = h;
            lo = i == 0 ? h : std::min(lo, h);
            hi = i == 0 ? h : std::max(hi, h);
        }
        auto shape = std::make_unique<btHeightfieldTerrainShape>(res, res, rec.heights.data(), btScalar(lo),
                                                                 btScalar(hi), 1, false);
        shape->setLocalScaling(btVector3(sizeX / float(res - 1), 1, sizeZ / float(res - 1)));
        // Bullet centres a height field on its box; ours starts at the object's position.
        rec.offset.setOrigin(rec.offset.getOrigin() +
                             btVector3(sizeX * 0.5f, (lo + hi) * 0.5f, sizeZ * 0.5f));
        return shape;
    }

    btTransform ColliderPose(const ColliderRecord& rec) const {
        const Transform& t = rec.collider->GetTransform();
        if (rec.controller)
            return btTransform(btQuaternion::getIdentity(), ToBt(t.Position() + rec.collider->center));
        return ObjectPose(t) * rec.offset;
    }

    void BuildCollider(ColliderRecord& rec) {
        Detach(rec);
        Collider& c = *rec.collider;
        const Transform& t = c.GetTransform();
        rec.desc = c.Shape();
        rec.scale = rec.controller ? Vector3::one() : AbsScale(t);
        rec.version = t.Version();
        rec.built = true;
        rec.shape.reset();
        rec.shape = BuildShape(rec, rec.desc, rec.scale);
        if (rec.controller) rec.offset = btTransform::getIdentity();
        if (!rec.shape) return;

        BodyRecord* own = rec.controller ? nullptr : OwnBody(c);
        rec.follows = own ? own : (rec.controller ? nullptr : ParentBody(c));
        if (own && !c.isTrigger) {
            rec.compoundOf = own;
            own->children.push_back(&rec);
            own->dirty = true;
            pending = true;
            return;
        }
        rec.object = std::make_unique<btCollisionObject>();
        rec.object->setCollisionShape(rec.shape.get());
        rec.object->setUserPointer(static_cast<Entry*>(&rec));
        int flags = rec.follows || rec.controller ? btCollisionObject::CF_KINEMATIC_OBJECT
                                                  : btCollisionObject::CF_STATIC_OBJECT;
        if (c.isTrigger && !rec.controller) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        rec.object->setCollisionFlags(flags);
        rec.object->setWorldTransform(ColliderPose(rec));
        rec.object->setInterpolationWorldTransform(rec.object->getWorldTransform());
        // Static objects sleep so that the per-step box update skips them; moving ones never do.
        rec.object->forceActivationState(rec.follows || rec.controller ? DISABLE_DEACTIVATION
                                                                       : ISLAND_SLEEPING);
        world.addCollisionObject(rec.object.get(), btBroadphaseProxy::DefaultFilter,
                                 btBroadphaseProxy::AllFilter);
        ++addedSinceOptimize;
    }

    void BuildInner(ColliderRecord& rec, float inset) {
        auto* cc = static_cast<CharacterController*>(rec.collider);
        const float r = std::max(std::fabs(cc->radius) - inset, 0.01f);
        const float cylinder = std::max(0.0f, std::fabs(cc->height) - 2 * std::fabs(cc->radius));
        if (rec.innerShape && rec.innerRadius == r && rec.innerCylinder == cylinder) return;
        rec.innerShape = std::make_unique<btCapsuleShape>(r, cylinder);
        rec.innerRadius = r;
        rec.innerCylinder = cylinder;
        rec.probe = std::make_unique<btCollisionObject>();
        rec.probe->setCollisionShape(rec.innerShape.get());
    }

    void CreateBody(BodyRecord& rec) {
        Rigidbody& b = *rec.body;
        btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, &rec.empty, btVector3(1, 1, 1));
        rec.rb = std::make_unique<btRigidBody>(info);
        rec.rb->setUserPointer(static_cast<Entry*>(&rec));
        rec.rb->setWorldTransform(ObjectPose(b.GetTransform()));
        rec.rb->setInterpolationWorldTransform(rec.rb->getWorldTransform());
        rec.stepStart = rec.rb->getWorldTransform();
        rec.rb->setLinearVelocity(ToBt(b.velocity_));
        rec.rb->setAngularVelocity(ToBt(b.angularVelocity_));
        rec.version = b.GetTransform().Version();
        rec.built = true;
        rec.dirty = true;
        // Colliders already in the world on this object or below now belong to or follow it.
        for (Collider* c : b.GetGameObject().GetComponentsInChildren<Collider>(true))
            if (c->record_) MarkDirty(*c->record_);
    }

    void MarkDirty(ColliderRecord& rec) {
        rec.built = false;
        pending = true;
    }

    void RebuildBody(BodyRecord& rec) {
        Rigidbody& b = *rec.body;
        btRigidBody& rb = *rec.rb;
        btVector3 linear = rb.getLinearVelocity();
        const btVector3 angular = rb.getAngularVelocity();
        if (rb.isInWorld())
            world.removeRigidBody(&rb);
        else if (rec.applied.kinematic)
            linear = ToBt(rec.preVelocity); // a posed body out of the world: its move over the last step

        std::sort(rec.children.begin(), rec.children.end(),
                  [](auto* x, auto* y) { return x->serial < y->serial; });
        rec.compound.reset();
        if (!rec.children.empty()) {
            rec.compound = std::make_unique<btCompoundShape>(rec.children.size() > 4);
            for (ColliderRecord* child : rec.children)
                rec.compound->addChildShape(child->offset, child->shape.get());
            rb.setCollisionShape(rec.compound.get());
        } else {
            rb.setCollisionShape(&rec.empty);
        }

        const BodyRecord::Applied want = BodyRecord::Applied::Of(b);
        btVector3 inertia(0, 0, 0);
        if (!want.kinematic) {
            if (rec.compound)
                rec.compound->calculateLocalInertia(want.mass, inertia);
            else
                inertia = btVector3(1, 1, 1) * (0.1f * want.mass);
        }
        rb.setMassProps(want.kinematic ? 0 : want.mass, inertia);
        rb.updateInertiaTensor();
        int flags = rb.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
        if (want.kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        rb.setCollisionFlags(flags);
        rb.setDamping(want.drag, want.angularDrag);
        rb.setAngularFactor(want.freeze ? 0 : 1);
        rb.setFlags(want.gravity ? rb.getFlags() & ~BT_DISABLE_WORLD_GRAVITY
                                 : rb.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        if (want.kinematic) {
            rb.forceActivationState(DISABLE_DEACTIVATION);
        } else {
            rb.forceActivationState(ACTIVE_TAG);
            rb.activate(true);
        }
        // Fast small bodies would pass through thin walls in one step without a swept test.
        if (!want.kinematic && rec.compound) {
            btVector3 lo, hi;
            rec.compound->getAabb(btTransform::getIdentity(), lo, hi);
            const btVector3 ext = (hi - lo) * 0.5f;
            const btScalar smallest = std::min({ext.x(), ext.y(), ext.z()});
            rb.setCcdMotionThreshold(smallest * 0.5f);
            rb.setCcdSweptSphereRadius(smallest * 0.4f);
        } else {
            rb.setCcdMotionThreshold(0);
        }
        rb.setLinearVelocity(want.kinematic ? btVector3(0, 0, 0) : linear);
        rb.setAngularVelocity(want.kinematic ? btVector3(0, 0, 0) : angular);
        // A posed body with no collider on (a ragdoll's limb while its colliders are off) meets
        // nothing: out of the world it costs no bounds updates, no pairs and no sweeps each step.
        if (!want.kinematic || rec.compound)
            world.addRigidBody(&rb, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
        if (!want.gravity) rb.setGravity(btVector3(0, 0, 0));
        rec.applied = want;
        rec.depth = Depth(b.GetTransform());
        rec.dirty = false;
    }

    void Compact() {
        if (!needsCompact) return;
        needsCompact = false;
        std::erase_if(colliders, [](auto& c) { return !c; });
        std::erase_if(bodies, [](auto& b) { return !b; });
    }

    /// Builds whatever was added or changed since the last flush.
    void Flush() {
        if (!pending) return;
        pending = false;
        Compact();
        for (auto& b : bodies)
            if (b && !b->built) CreateBody(*b);
        for (auto& c : colliders)
            if (c && !c->built) BuildCollider(*c);
        for (auto& b : bodies)
            if (b && b->built && b->dirty) RebuildBody(*b);
        // Objects added one by one leave the broadphase trees lopsided; a scene load adds hundreds.
        if (addedSinceOptimize > 64) {
            broadphase.optimize();
            addedSinceOptimize = 0;
        }
    }

    // ---- syncing -------------------------------------------------------------------------

    /// Takes moves, shape edits and setting changes from the scene.
    void SyncFromScene() {
        Flush();
        for (auto& bp : bodies) {
            if (!bp) continue;
            BodyRecord& rec = *bp;
            Rigidbody& b = *rec.body;
            const BodyRecord::Applied want = BodyRecord::Applied::Of(b);
            if (!(want == rec.applied)) {
                if (rec.applied.kinematic && !want.kinematic && !b.velocitySet_) {
                    // Going free keeps the speed it was moved at, as a ragdoll falling mid-swing
                    // (Bullet only tracks it for bodies in its world).
                    b.velocity_ = rec.rb->isInWorld() ? FromBt(rec.rb->getLinearVelocity()) : rec.preVelocity;
                    b.velocitySet_ = true;
                }
                rec.dirty = true;
                pending = true;
            }
            const Transform& t = b.GetTransform();
            const uint64_t v = t.Version();
            if (v != rec.version) {
                rec.version = v;
                const btTransform pose = ObjectPose(t);
                rec.rb->setWorldTransform(pose);
                if (!b.isKinematic) {
                    rec.rb->setInterpolationWorldTransform(pose);
                    rec.rb->activate(true);
                }
                if (rec.rb->isInWorld()) world.updateSingleAabb(rec.rb.get());
            }
        }
        for (auto& cp : colliders) {
            if (!cp || !cp->built) continue;
            ColliderRecord& rec = *cp;
            Collider& c = *rec.collider;
            const Transform& t = c.GetTransform();
            const uint64_t v = t.Version();
            const bool moved = v != rec.version;
            bool rebuild = !(c.Shape() == rec.desc) ||
                           (rec.object && !rec.controller &&
                            ((rec.object->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) !=
                             0) != c.isTrigger);
            if (rec.compoundOf && c.isTrigger) rebuild = true; // a trigger is never part of a body's shape
            if (moved && !rec.controller) {
                if (!Vector3::Approximately(AbsScale(t), rec.scale, 1e-5f)) rebuild = true;
                BodyRecord* own = OwnBody(c);
                BodyRecord* follows = own ? own : ParentBody(c);
                if (follows != rec.follows) rebuild = true;
            }
            if (rebuild) {
                MarkDirty(rec);
                continue;
            }
            if (moved) {
                rec.version = v;
                if (rec.object) {
                    rec.object->setWorldTransform(ColliderPose(rec));
                    rec.object->setInterpolationWorldTransform(rec.object->getWorldTransform());
                    world.updateSingleAabb(rec.object.get());
                    // A static collider that moves stays awake: two sleepers are never tested
                    // against each other, so a sleeping body would keep a stale contact with it.
                    if (rec.object->getActivationState() == ISLAND_SLEEPING)
                        rec.object->forceActivationState(ACTIVE_TAG);
                }
            }
        }
        Flush();
        const Vector3 g = Physics::Gravity();
        if (g != appliedGravity) SetGravity(g);
        syncedClock = Transform::ChangeClock();
    }

    /// Before a query: build what is new and, if anything moved since, take the moves.
    void PrepareQuery() {
        Flush();
        if (Physics::AutoSyncTransforms() && Transform::ChangeClock() != syncedClock) SyncFromScene();
    }

    void ApplyBodyInputs(float dt) {
        for (auto& bp : bodies) {
            if (!bp) continue;
            BodyRecord& rec = *bp;
            Rigidbody& b = *rec.body;
            btRigidBody& rb = *rec.rb;
            if (b.velocitySet_) {
                if (!b.isKinematic) rb.setLinearVelocity(ToBt(b.velocity_));
                b.velocitySet_ = false;
                rb.activate(true);
            }
            if (b.angularSet_) {
                if (!b.isKinematic) rb.setAngularVelocity(ToBt(b.angularVelocity_));
                b.angularSet_ = false;
                rb.activate(true);
            }
            if (!b.isKinematic) {
                if (b.force_ != Vector3::zero()) rb.applyCentralForce(ToBt(b.force_));
                if (b.impulse_ != Vector3::zero()) rb.applyCentralImpulse(ToBt(b.impulse_));
                if (b.velocityChange_ != Vector3::zero())
                    rb.setLinearVelocity(rb.getLinearVelocity() + ToBt(b.velocityChange_));
            }
            if (b.wakeRequested_) rb.activate(true);
            b.force_ = b.impulse_ = b.velocityChange_ = Vector3::zero();
            b.wakeRequested_ = false;
            if (b.isKinematic)
                rec.preVelocity =
                    dt > 0 ? FromBt(rb.getWorldTransform().getOrigin() - rec.stepStart.getOrigin()) / dt
                           : Vector3::zero();
            else
                rec.preVelocity = FromBt(rb.getLinearVelocity());
        }
    }

    /// Dynamic bodies move their objects (parents first, so children land where they should),
    /// and what they carry follows at once.
    void WriteBack() {
        std::vector<BodyRecord*> order;
        for (auto& bp : bodies)
            if (bp) order.push_back(bp.get());
        std::stable_sort(order.begin(), order.end(), [](auto* x, auto* y) { return x->depth < y->depth; });
        for (BodyRecord* rec : order) {
            Rigidbody& b = *rec->body;
            btRigidBody& rb = *rec->rb;
            if (b.isKinematic) {
                b.velocity_ = rec->preVelocity; // its move over the step, as Bullet sees it too
                b.angularVelocity_ = Vector3::zero();
                continue;
            }
            b.velocity_ = FromBt(rb.getLinearVelocity());
            b.angularVelocity_ = FromBt(rb.getAngularVelocity());
            if (!rb.isActive()) continue;
            const btTransform& pose = rb.getWorldTransform();
            b.GetTransform().SetPositionAndRotation(FromBt(pose.getOrigin()), FromBt(pose.getRotation()));
        }
        for (BodyRecord* rec : order) {
            rec->version = rec->body->GetTransform().Version();
            rec->stepStart = rec->rb->getWorldTransform();
        }
        for (auto& cp : colliders) {
            if (!cp || !cp->built || !cp->follows || !cp->object) continue;
            ColliderRecord& rec = *cp;
            const uint64_t v = rec.collider->GetTransform().Version();
            if (v == rec.version) continue;
            rec.version = v;
            rec.object->setWorldTransform(ColliderPose(rec));
            world.updateSingleAabb(rec.object.get());
        }
    }

    Vector3 PreStepVelocity(const Collider& c) const {
        const ColliderRecord* rec = c.record_;
        if (!rec) return Vector3::zero();
        if (rec->controller) return static_cast<const CharacterController&>(c).Velocity();
        return rec->follows ? rec->follows->preVelocity : Vector3::zero();
    }

    /// Kinematic bodies moved by script may pass through something within one step; a sweep over
    /// the move finds what they met first.
    void SweepKinematicBodies() {
        for (auto& bp : bodies) {
            if (!bp || !bp->body->isKinematic || bp->children.size() != 1) continue;
            BodyRecord& rec = *bp;
            const btTransform& to = rec.rb->getWorldTransform();
            if ((to.getOrigin() - rec.stepStart.getOrigin()).length2() < 1e-8f) continue;
            ColliderRecord& child = *rec.children.front();
            if (!child.shape->isConvex()) continue;
            ClosestSweep cb;
            cb.ignore = rec.rb.get();
            cb.ignoreBody = &rec;
            cb.filter.hitTriggers = false;
            cb.filter.layerMask = Physics::LayerCollisionMask(rec.body->GetGameObject().Layer());
            world.convexSweepTest(static_cast<btConvexShape*>(child.shape.get()),
                                  rec.stepStart * child.offset, to * child.offset, cb, 0);
            if (!cb.hasHit()) continue;
            const Entry* other = EntryOf(cb.m_hitCollisionObject);
            if (!PairAllowed(&rec, other)) continue;
            Collider* otherCollider = ColliderOf(other, cb.child);
            if (!otherCollider) continue;
            if (ContactTracker::Pair* fresh = tracker.Touch(*child.collider, *otherCollider, false, -1)) {
                const bool childIsA = fresh->a.Get() == child.collider;
                ContactPoint p;
                p.point = FromBt(cb.m_hitPointWorld);
                p.normal = FromBt(cb.m_hitNormalWorld.normalized()) * (childIsA ? 1.0f : -1.0f);
                fresh->contacts.push_back(p);
                fresh->velocityA = PreStepVelocity(*fresh->a.Get());
                fresh->velocityB = PreStepVelocity(*fresh->b.Get());
            }
        }
    }

    void CollectContacts() {
        const int n = dispatcher.getNumManifolds();
        for (int i = 0; i < n; ++i) {
            btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            const Entry* e0 = EntryOf(m->getBody0());
            const Entry* e1 = EntryOf(m->getBody1());
            if (!PairAllowed(e0, e1)) continue;
            for (int j = 0; j < m->getNumContacts(); ++j) {
                const btManifoldPoint& pt = m->getContactPoint(j);
                Collider* c0 = ColliderOf(e0, pt.m_index0);
                Collider* c1 = ColliderOf(e1, pt.m_index1);
                if (!c0 || !c1) continue;
                const bool trigger = IsTrigger(e0) || IsTrigger(e1);
                ContactTracker::Pair* fresh = tracker.Touch(*c0, *c1, trigger, float(pt.getDistance()));
                if (!fresh || trigger) continue;
                const bool c0IsA = fresh->a.Get() == c0;
                if (fresh->contacts.empty()) {
                    fresh->velocityA = PreStepVelocity(*fresh->a.Get());
                    fresh->velocityB = PreStepVelocity(*fresh->b.Get());
                }
                ContactPoint p;
                p.point = FromBt((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
                // Bullet's normal points from body1 to body0.
                p.normal = FromBt(pt.m_normalWorldOnB) * (c0IsA ? 1.0f : -1.0f);
                p.separation = float(pt.getDistance());
                fresh->contacts.push_back(p);
            }
        }
    }

    void Step(float dt) {
        SyncFromScene();
        if (!joints.empty()) BuildJoints();
        ApplyBodyInputs(dt);
        world.stepSimulation(dt, 0);
        tracker.BeginStep();
        SweepKinematicBodies(); // before WriteBack moves stepStart on
        WriteBack();
        syncedClock = Transform::ChangeClock();
        CollectContacts();
        tracker.EndStep();
    }

    // ---- queries -------------------------------------------------------------------------

    /// Bullet wants a finite ray; "infinite" reaches just past everything in the world.
    btScalar Reach(const Vector3& origin, float maxDistance) {
        if (std::isfinite(maxDistance) && maxDistance < 1e5f) return std::max(maxDistance, 0.0f);
        btVector3 lo, hi;
        broadphase.getBroadphaseAabb(lo, hi);
        const btVector3 o = ToBt(origin);
        btScalar far = 0;
        for (int i = 0; i < 8; ++i) {
            btVector3 corner((i & 1) ? hi.x() : lo.x(), (i & 2) ? hi.y() : lo.y(), (i & 4) ? hi.z() : lo.z());
            far = std::max(far, (corner - o).length());
        }
        return std::min<btScalar>(far + 1, std::isfinite(maxDistance) ? maxDistance : btScalar(1e7));
    }

    void FillHit(RaycastHit& hit, const btCollisionObject* object, int child, const btVector3& point,
                 const btVector3& normal, float distance) {
        const Entry* e = EntryOf(object);
        Collider* c = ColliderOf(e, child);
        const BodyRecord* body = e ? BodyOf(e) : nullptr;
        hit.point = FromBt(point);
        hit.normal = FromBt(normal).Normalized();
        hit.distance = distance;
        hit.collider = c;
        hit.rigidbody = body ? body->body : nullptr;
        hit.gameObject = c ? &c->GetGameObject() : nullptr;
    }
};

// -----------------------------------------------------------------------------------------------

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

void PhysicsWorld::FixedStep(float dt) {
    impl_->Step(dt);
}

void PhysicsWorld::SceneUnloading(Scene&) {
    impl_->tracker.Clear();
}

void PhysicsWorld::SyncTransforms() {
    impl_->SyncFromScene();
}

void PhysicsWorld::FiltersChanged() {
    // Existing pairs keep their contact caches; dropping them makes the next step test afresh.
    auto* cache = impl_->broadphase.getOverlappingPairCache();
    btCollisionObjectArray& all = impl_->world.getCollisionObjectArray();
    for (int i = 0; i < all.size(); ++i)
        if (btBroadphaseProxy* p = all[i]->getBroadphaseHandle())
            cache->cleanProxyFromPairs(p, &impl_->dispatcher);
}

void PhysicsWorld::FiltersChanged(const Collider& collider) {
    const ColliderRecord* rec = collider.record_;
    if (!rec) return;
    btCollisionObject* o = rec->object       ? rec->object.get()
                           : rec->compoundOf ? rec->compoundOf->rb.get()
                                             : nullptr;
    if (o && o->getBroadphaseHandle())
        impl_->broadphase.getOverlappingPairCache()->cleanProxyFromPairs(o->getBroadphaseHandle(),
                                                                         &impl_->dispatcher);
}

size_t PhysicsWorld::ColliderCount() const {
    return size_t(std::count_if(impl_->colliders.begin(), impl_->colliders.end(),
                                [](auto& c) { return c != nullptr; }));
}

void PhysicsWorld::AddCollider(Collider& collider) {
    if (collider.record_) return;
    auto rec = std::make_unique<ColliderRecord>();
    rec->collider = &collider;
    rec->serial = impl_->nextSerial++;
    rec->controller = dynamic_cast<CharacterController*>(&collider) != nullptr;
    collider.record_ = rec.get();
    collider.serial_ = rec->serial;
    impl_->colliders.push_back(std::move(rec));
    impl_->pending = true;
}

void PhysicsWorld::RemoveCollider(Collider& collider) {
    ColliderRecord* rec = collider.record_;
    if (!rec) return;
    impl_->Detach(*rec);
    collider.record_ = nullptr;
    collider.serial_ = 0;
    for (auto& c : impl_->colliders)
        if (c.get() == rec) {
            c.reset();
            break;
        }
    impl_->needsCompact = true;
}

void PhysicsWorld::RefreshCollider(Collider& collider) {
    if (collider.record_) impl_->MarkDirty(*collider.record_);
}

Bounds PhysicsWorld::ColliderBounds(const Collider& collider) {
    impl_->PrepareQuery();
    const ColliderRecord* rec = collider.record_;
    if (!rec || !rec->shape) return Bounds(collider.GetTransform().Position(), Vector3::zero());
    btTransform pose = rec->object       ? rec->object->getWorldTransform()
                       : rec->compoundOf ? rec->compoundOf->rb->getWorldTransform() * rec->offset
                                         : impl_->ColliderPose(*rec);
    btVector3 lo, hi;
    rec->shape->getAabb(pose, lo, hi);
    return Bounds::FromMinMax(FromBt(lo), FromBt(hi));
}

void PhysicsWorld::AddBody(Rigidbody& body) {
    if (body.record_) return;
    auto rec = std::make_unique<BodyRecord>();
    rec->isBody = true;
    rec->body = &body;
    rec->serial = impl_->nextSerial++;
    body.record_ = rec.get();
    impl_->bodies.push_back(std::move(rec));
    impl_->pending = true;
}

void PhysicsWorld::RemoveBody(Rigidbody& body) {
    BodyRecord* rec = body.record_;
    if (!rec) return;
    impl_->UnholdJointsOf(rec);
    if (rec->rb && rec->rb->isInWorld()) impl_->world.removeRigidBody(rec->rb.get());
    // Its colliders go back to standing alone (or follow another body) at the next flush.
    for (auto& c : impl_->colliders) {
        if (!c || (c->compoundOf != rec && c->follows != rec)) continue;
        c->compoundOf = nullptr;
        impl_->Detach(*c);
        impl_->MarkDirty(*c);
    }
    body.record_ = nullptr;
    for (auto& b : impl_->bodies)
        if (b.get() == rec) {
            b.reset();
            break;
        }
    impl_->needsCompact = true;
}

uint32_t PhysicsWorld::AddJoint(Rigidbody& parent, Rigidbody& child, const Vector3& pivot,
                                const Vector3& axis, float swingDegrees, float twistDegrees) {
    auto j = std::make_unique<Impl::JointRecord>();
    j->id = impl_->nextJoint++;
    j->parent = Handle<Rigidbody>(&parent);
    j->child = Handle<Rigidbody>(&child);
    j->pivot = pivot;
    j->axis = axis;
    j->swing = std::isfinite(swingDegrees) ? swingDegrees : 0;
    j->twist = std::isfinite(twistDegrees) ? twistDegrees : 0;
    const uint32_t id = j->id;
    impl_->joints.push_back(std::move(j));
    return id;
}

void PhysicsWorld::RemoveJoint(uint32_t joint) {
    std::erase_if(impl_->joints, [&](auto& j) {
        if (j->id != joint) return false;
        impl_->Unhold(*j);
        return true;
    });
}

size_t PhysicsWorld::JointCount() const {
    return size_t(std::count_if(impl_->joints.begin(), impl_->joints.end(),
                                [](auto& j) { return j->constraint != nullptr; }));
}

bool PhysicsWorld::BodySleeping(const Rigidbody& body) const {
    const BodyRecord* rec = body.record_;
    return rec && rec->rb && rec->rb->getActivationState() == ISLAND_SLEEPING;
}

bool PhysicsWorld::Raycast(const Ray& ray, float maxDistance, uint32_t layerMask, bool hitTriggers,
                           RaycastHit* hit) {
    impl_->PrepareQuery();
    const btScalar len = impl_->Reach(ray.origin, maxDistance);
    if (len <= 0 || ray.direction == Vector3::zero()) return false;
    const btVector3 from = ToBt(ray.origin), to = ToBt(ray.origin + ray.direction * float(len));
    ClosestRay cb;
    cb.filter = {layerMask, hitTriggers};
    impl_->world.rayTest(from, to, cb);
    if (!cb.best.object) return false;
    if (hit)
        impl_->FillHit(*hit, cb.best.object, cb.best.child, from.lerp(to, cb.best.fraction), cb.best.normal,
                       float(cb.best.fraction * len));
    return true;
}

void PhysicsWorld::RaycastAll(const Ray& ray, float maxDistance, uint32_t layerMask, bool hitTriggers,
                              std::vector<RaycastHit>& hits) {
    hits.clear();
    impl_->PrepareQuery();
    const btScalar len = impl_->Reach(ray.origin, maxDistance);
    if (len <= 0 || ray.direction == Vector3::zero()) return;
    const btVector3 from = ToBt(ray.origin), to = ToBt(ray.origin + ray.direction * float(len));
    AllRays cb;
    cb.filter = {layerMask, hitTriggers};
    impl_->world.rayTest(from, to, cb);
    std::stable_sort(cb.hits.begin(), cb.hits.end(),
                     [](auto& a, auto& b) { return a.fraction < b.fraction; });
    for (const RayHitRecord& h : cb.hits) {
        RaycastHit out;
        impl_->FillHit(out, h.object, h.child, from.lerp(to, h.fraction), h.normal, float(h.fraction * len));
        // A mesh reports every face the ray crosses; a collider appears once, at its nearest hit.
        if (!out.collider ||
            std::any_of(hits.begin(), hits.end(), [&](auto& e) { return e.collider == out.collider; }))
            continue;
        hits.push_back(out);
    }
}

bool PhysicsWorld::SphereCast(const Ray& ray, float radius, float maxDistance, uint32_t layerMask,
                              bool hitTriggers, RaycastHit* hit) {
    impl_->PrepareQuery();
    const btScalar len = impl_->Reach(ray.origin, maxDistance);
    if (len <= 0 || !(radius > 0) || ray.direction == Vector3::zero()) return false;
    btSphereShape sphere(radius);
    const btVector3 from = ToBt(ray.origin), to = ToBt(ray.origin + ray.direction * float(len));
    ClosestSweep cb;
    cb.filter = {layerMask, hitTriggers};
    impl_->world.convexSweepTest(&sphere, btTransform(btQuaternion::getIdentity(), from),
                                 btTransform(btQuaternion::getIdentity(), to), cb, 0);
    if (!cb.hasHit()) return false;
    if (hit)
        impl_->FillHit(*hit, cb.m_hitCollisionObject, cb.child, cb.m_hitPointWorld, cb.m_hitNormalWorld,
                       float(cb.m_closestHitFraction * len));
    return true;
}

void PhysicsWorld::OverlapSphere(const Vector3& center, float radius, uint32_t layerMask, bool hitTriggers,
                                 std::vector<Collider*>& out) {
    out.clear();
    impl_->PrepareQuery();
    if (!(radius > 0)) return;
    btSphereShape sphere(radius);
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
    OverlapCallback cb;
    cb.filter = {layerMask, hitTriggers};
    cb.self = &probe;
    impl_->world.contactTest(&probe, cb);
    for (const auto& f : cb.found)
        if (Collider* c = ColliderOf(EntryOf(f.object), f.child);
            c && std::find(out.begin(), out.end(), c) == out.end())
            out.push_back(c);
    std::sort(out.begin(), out.end(),
              [](Collider* a, Collider* b) { return a->record_->serial < b->record_->serial; });
}

bool PhysicsWorld::SweepController(const CharacterController& controller, const Vector3& from,
                                   const Vector3& to, float inset, SweepHit& hit) {
    impl_->PrepareQuery();
    ColliderRecord* rec = controller.record_;
    if (!rec) return false;
    impl_->BuildInner(*rec, inset);
    const btVector3 a = ToBt(from), b = ToBt(to);
    const btScalar len = (b - a).length();
    if (len < 1e-6f) return false;
    ClosestSweep cb;
    cb.controller = rec;
    cb.ignore = rec->object.get();
    cb.direction = (b - a) / len;
    cb.useDirection = true;
    impl_->world.convexSweepTest(rec->innerShape.get(), btTransform(btQuaternion::getIdentity(), a),
                                 btTransform(btQuaternion::getIdentity(), b), cb, 0);
    if (!cb.hasHit()) return false;
    hit.distance = float(cb.m_closestHitFraction * len);
    hit.point = FromBt(cb.m_hitPointWorld);
    hit.normal = FromBt(cb.m_hitNormalWorld).Normalized();
    hit.collider = ColliderOf(EntryOf(cb.m_hitCollisionObject), cb.child);
    return true;
}

bool PhysicsWorld::RaycastForController(const CharacterController& controller, const Vector3& from,
                                        const Vector3& to, SweepHit& hit) {
    impl_->PrepareQuery();
    ColliderRecord* rec = controller.record_;
    if (!rec) return false;
    ClosestRay cb;
    cb.controller = rec;
    const btVector3 a = ToBt(from), b = ToBt(to);
    impl_->world.rayTest(a, b, cb);
    if (!cb.best.object) return false;
    hit.distance = float(cb.best.fraction * (b - a).length());
    hit.point = FromBt(a.lerp(b, cb.best.fraction));
    hit.normal = FromBt(cb.best.normal).Normalized();
    hit.collider = ColliderOf(EntryOf(cb.best.object), cb.best.child);
    return true;
}

bool PhysicsWorld::ControllerPenetration(const CharacterController& controller, const Vector3& at,
                                         float inset, Vector3& push) {
    impl_->PrepareQuery();
    push = Vector3::zero();
    ColliderRecord* rec = controller.record_;
    if (!rec) return false;
    impl_->BuildInner(*rec, inset);
    rec->probe->setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(at)));
    OverlapCallback cb;
    cb.controller = rec;
    cb.self = rec->probe.get();
    impl_->world.contactTest(rec->probe.get(), cb);
    // Each contact asks for the part of its depth the pushes so far have not covered.
    btVector3 total(0, 0, 0);
    for (const auto& f : cb.found) {
        const btScalar need = f.depth - total.dot(f.normal);
        if (need > 0) total += f.normal * need;
    }
    push = FromBt(total);
    return !cb.found.empty();
}

void PhysicsWorld::PlaceController(CharacterController& controller, const Vector3& capsuleCenter) {
    ColliderRecord* rec = controller.record_;
    if (!rec || !rec->object) return;
    rec->object->setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(capsuleCenter)));
    impl_->world.updateSingleAabb(rec->object.get());
    rec->version = controller.GetTransform().Version();
}

} // namespace dv
