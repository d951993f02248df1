// Building the Bullet side of colliders and bodies: shapes from the components' fields, standalone
// objects or a body's compound, rebuilt when something changes.
#include "engine/physics/PhysicsWorldImpl.h"

#include "engine/core/Log.h"
#include "engine/physics/CharacterController.h"

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

namespace dv {

using namespace detail;

// Turns collider and rigidbody records into Bullet objects and takes them out again. Flush drives
// the work once pending is set: bodies are created first, then colliders are built, and last the
// dirty bodies get a new compound, mass and flags. That order matters, because CreateBody marks
// colliders for the second pass and BuildCollider marks bodies for the third. A solid collider on
// a body's own object becomes a child of that body's compound; others get a collision object of
// their own. The records own the shapes and the arrays Bullet points into, so Detach runs before a
// shape is replaced.
BodyRecord* PhysicsWorld::Impl::OwnBody(const Collider& c) {
    Rigidbody* rb = c.GetGameObject().GetComponent<Rigidbody>();
    return rb && rb->record_ ? rb->record_ : nullptr;
}

// The walk starts at the parent, so a body on the collider's own object is not found here. The
// nearest ancestor with a record wins; a Rigidbody that has none is passed over.
BodyRecord* PhysicsWorld::Impl::ParentBody(const Collider& c) {
    for (Transform* t = c.GetTransform().Parent(); t; t = t->Parent())
        if (Rigidbody* rb = t->GetGameObject().GetComponent<Rigidbody>(); rb && rb->record_)
            return rb->record_;
    return nullptr;
}

// Notes the hierarchy clock and the body count its answer is based on, so that SyncFromScene can
// skip the walk up the parents while neither has changed. It does not store the answer in
// rec.follows; callers assign it or compare it with the old one.
BodyRecord* PhysicsWorld::Impl::Follows(ColliderRecord& rec) {
    rec.followsHierarchy = Transform::HierarchyClock();
    rec.followsBodies = bodyChanges;
    BodyRecord* own = OwnBody(*rec.collider);
    return own ? own : ParentBody(*rec.collider);
}

// Undoes either form BuildCollider can leave behind, a standalone object or a place in a compound.
// rec.shape itself stays alive, since the compound still needs its address to find the child to
// remove.
void PhysicsWorld::Impl::Detach(ColliderRecord& rec) {
    if (rec.object) {
        if (rec.object->getBroadphaseHandle()) world.removeCollisionObject(rec.object.get());
        rec.object.reset();
    }
    if (BodyRecord* b = rec.compoundOf) {
        // The compound keeps a raw pointer to the child's shape, which BuildCollider frees right
        // after this. The compound can be null when the body has not been rebuilt since the child
        // joined.
        if (b->compound && rec.shape) b->compound->removeChildShape(rec.shape.get());
        std::erase(b->children, &rec);
        // Mass distribution and sweep sizes depended on this child, so the body has to go through
        // RebuildBody again.
        b->dirty = true;
        pending = true;
        rec.compoundOf = nullptr;
    }
    rec.follows = nullptr;
}

// The scale s is worked into the dimensions here, so a change of scale needs a new shape. A null
// result means the collider takes part in nothing.
std::unique_ptr<btCollisionShape> PhysicsWorld::Impl::BuildShape(ColliderRecord& rec, const ColliderShape& d,
                                                                 const Vector3& s) {
    const std::string& name = rec.collider->GetGameObject().Name();
    // The centre is scaled too: a centre of (0, 1, 0) under a scale of (1, 2, 1) gives an offset
    // of (0, 2, 0).
    rec.offset = btTransform(btQuaternion::getIdentity(), ToBt(Vector3::Scale(d.center, s)));
    // A previous mesh or terrain shape reads straight from these arrays, so it must be gone by
    // now; BuildCollider resets rec.shape before calling.
    rec.meshArray.reset();
    rec.meshVertices.clear();
    rec.meshIndices.clear();
    rec.heights.clear();
    switch (d.kind) {
    case ColliderShape::Kind::None:
        return nullptr;
    case ColliderShape::Kind::Box: {
        Vector3 he = Vector3::Scale(d.size, s) * 0.5f;
        // Negative sizes count by their amount and flat sides keep a little thickness: a size of
        // (2, 0, 4) at scale 1 gives half extents (1, 0.001, 2).
        he = {std::max(std::fabs(he.x), 1e-3f), std::max(std::fabs(he.y), 1e-3f),
              std::max(std::fabs(he.z), 1e-3f)};
        auto box = std::make_unique<btBoxShape>(ToBt(he));
        const float smallest = std::min({he.x, he.y, he.z});
        // Bullet takes the margin out of a box's half extents, so a thin box needs a smaller one.
        // With a margin of 0.04, a thinnest half extent of 0.05 is below 0.08 and the margin
        // becomes 0.025.
        if (smallest < 2 * box->getMargin()) box->setMargin(smallest * 0.5f);
        return box;
    }
    case ColliderShape::Kind::Sphere: {
        // A sphere can't be stretched, so the largest axis scale counts: radius 0.5 under (1, 3,
        // 2) becomes 1.5.
        const float r = std::fabs(d.radius) * std::max({s.x, s.y, s.z});
        // Written as a negation so that a NaN radius is turned away along with zero.
        if (!(r > 0)) {
            Log::Warning("sphere collider on '", name, "' has no radius; it collides with nothing");
            return nullptr;
        }
        return std::make_unique<btSphereShape>(r);
    }
    case ColliderShape::Kind::Capsule: {
        const int a = std::clamp(d.axis, 0, 2);
        // The radius follows the larger scale of the two axes across the capsule, the height the
        // one along it. With axis 1, scale (1, 2, 3), radius 0.5 and height 4, r is 1.5 and h is
        // 8.
        const float r = std::fabs(d.radius) * std::max(s[(a + 1) % 3], s[(a + 2) % 3]);
        const float h = std::fabs(d.height) * s[a];
        if (!(r > 0)) {
            Log::Warning("capsule collider on '", name, "' has no radius; it collides with nothing");
            return nullptr;
        }
        // Bullet's capsule height leaves out the round caps, while h includes them. With h = 8 and
        // r = 1.5 the straight part is 5; when h is under 2 * r it is 0 and a sphere remains.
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

// Copies the triangles and scaled vertices into the record, because Bullet's mesh interface only
// points at its data. Those copies must live, unmoved, as long as the shape does.
std::unique_ptr<btCollisionShape> PhysicsWorld::Impl::BuildMesh(ColliderRecord& rec, const ColliderShape& d,
                                                                const Vector3& s, const std::string& name) {
    static const std::vector<Vector3> none;
    static const std::vector<int> noIndices;
    const auto& vertices = d.vertices ? *d.vertices : none;
    const auto& indices = d.indices ? *d.indices : noIndices;
    if (indices.size() % 3 != 0)
        Log::Warning("mesh collider on '", name, "': ", indices.size(),
                     " indices is not a whole number of triangles");
    size_t skipped = 0;
    // The bound drops an incomplete tail: 7 indices give the triangles starting at 0 and 3, and
    // the last index is ignored.
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        const int t[3] = {indices[i], indices[i + 1], indices[i + 2]};
        bool ok = true;
        for (int k : t)
            ok = ok && k >= 0 && size_t(k) < vertices.size();
        // One bad index drops the whole triangle, as Bullet would otherwise read outside the
        // vertex array.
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
    // Vertices are copied whole, even those no kept triangle uses, so that the indices still fit.
    for (const Vector3& v : vertices) {
        Vector3 p = Vector3::Scale(v, s);
        rec.meshVertices.insert(rec.meshVertices.end(), {p.x, p.y, p.z});
    }
    btIndexedMesh mesh;
    mesh.m_numTriangles = int(rec.meshIndices.size() / 3);
    // The addresses are taken only after both arrays are complete, since a later insert could move
    // them.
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

// Fills a res by res grid of scaled heights in the record, which the height field then reads in
// place.
std::unique_ptr<btCollisionShape> PhysicsWorld::Impl::BuildTerrain(ColliderRecord& rec,
                                                                   const ColliderShape& d, const Vector3& s,
                                                                   const std::string& name) {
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
    // Width and depth lose their sign but height keeps it, so a negative vertical size turns the
    // relief upside down.
    const float sizeX = std::fabs(d.size.x * s.x), sizeY = d.size.y * s.y, sizeZ = std::fabs(d.size.z * s.z);
    rec.heights.resize(count, 0.0f);
    float lo = 0, hi = 0;
    for (size_t i = 0; i < count; ++i) {
        // Samples that are missing or not finite become 0, so one NaN cannot spoil the bounds
        // below.
        float h = i < src.size() && std::isfinite(src[i]) ? src[i] * sizeY : 0.0f;
        rec.heights[i] = h;
        // The bounds start from the first sample, not from 0: heights between 5 and 9 give 5 to 9.
        // The offset below depends on their middle.
        lo = i == 0 ? h : std::min(lo, h);
        hi = i == 0 ? h : std::max(hi, h);
    }
    auto shape = std::make_unique<btHeightfieldTerrainShape>(res, res, rec.heights.data(), btScalar(lo),
                                                             btScalar(hi), 1, false);
    // There is one cell fewer than there are samples: 101 samples over a width of 200 lie 2 apart.
    shape->setLocalScaling(btVector3(sizeX / float(res - 1), 1, sizeZ / float(res - 1)));
    // Bullet centres a height field on its box; ours starts at the object's position.
    rec.offset.setOrigin(rec.offset.getOrigin() + btVector3(sizeX * 0.5f, (lo + hi) * 0.5f, sizeZ * 0.5f));
    return shape;
}

// A controller stays upright, with its centre added unrotated and unscaled. For the others the
// offset turns with the object.
btTransform PhysicsWorld::Impl::ColliderPose(const ColliderRecord& rec) const {
    const Transform& t = rec.collider->GetTransform();
    if (rec.controller)
        return btTransform(btQuaternion::getIdentity(), ToBt(t.Position() + rec.collider->center));
    return ObjectPose(t) * rec.offset;
}

void PhysicsWorld::Impl::BuildCollider(ColliderRecord& rec) {
    Detach(rec);
    Collider& c = *rec.collider;
    const Transform& t = c.GetTransform();
    // These three are what SyncFromScene compares with the component later to find out whether it
    // has changed or moved.
    rec.desc = c.Shape();
    rec.scale = rec.controller ? Vector3::one() : AbsScale(t);
    rec.version = t.Version();
    // Set even if no shape comes out, so that a collider without a usable shape is not tried, and
    // warned about, again at every flush.
    rec.built = true;
    rec.shape.reset();
    rec.shape = BuildShape(rec, rec.desc, rec.scale);
    // ColliderPose adds the controller's centre itself; keeping the offset would count it twice.
    if (rec.controller) rec.offset = btTransform::getIdentity();
    if (!rec.shape) return;

    BodyRecord* own = rec.controller ? nullptr : OwnBody(c);
    rec.follows = rec.controller ? nullptr : Follows(rec);
    // Triggers stay out of the compound, where they would collide as solid parts. They get their
    // own object and follow the body instead.
    if (own && !c.isTrigger) {
        rec.compoundOf = own;
        own->children.push_back(&rec);
        own->dirty = true;
        pending = true;
        // The compound is made later in the same flush, so a body with many new colliders is
        // rebuilt once.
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
    rec.object->forceActivationState(rec.follows || rec.controller ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    world.addCollisionObject(rec.object.get(), btBroadphaseProxy::DefaultFilter,
                             btBroadphaseProxy::AllFilter);
    // A rebuilt one takes the place it left, as a moving one does every step: only new ones
    // unbalance the trees.
    if (!rec.placed) ++addedSinceOptimize;
    rec.placed = true;
}

// Makes a controller's capsule smaller by inset on all sides, keeping the straight part: radius
// 0.5, height 2 and inset 0.05 give radius 0.45 and cylinder 1, so 1.9 in total.
void PhysicsWorld::Impl::BuildInner(ColliderRecord& rec, float inset) {
    auto* cc = static_cast<CharacterController*>(rec.collider);
    const float r = std::max(std::fabs(cc->radius) - inset, 0.01f);
    const float cylinder = std::max(0.0f, std::fabs(cc->height) - 2 * std::fabs(cc->radius));
    if (rec.innerShape && rec.innerRadius == r && rec.innerCylinder == cylinder) return;
    rec.innerShape = std::make_unique<btCapsuleShape>(r, cylinder);
    rec.innerRadius = r;
    rec.innerCylinder = cylinder;
    // The old probe pointed at the shape just replaced, so it is renewed as well.
    rec.probe = std::make_unique<btCollisionObject>();
    rec.probe->setCollisionShape(rec.innerShape.get());
}

// Makes the body with a provisional mass and the empty shape, outside the world. Setting dirty
// lets RebuildBody supply the real values and add it.
void PhysicsWorld::Impl::CreateBody(BodyRecord& rec) {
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

// Only puts in a request: the present object or compound child stays in use until the next Flush.
void PhysicsWorld::Impl::MarkDirty(ColliderRecord& rec) {
    rec.built = false;
    pending = true;
}

// Takes the body out of the world, renews its shape and settings, and puts it back with its speed
// kept. Bullet looks at shape, mass and flags when a body is added, so changes are made while it
// is out.
void PhysicsWorld::Impl::RebuildBody(BodyRecord& rec) {
    Rigidbody& b = *rec.body;
    btRigidBody& rb = *rec.rb;
    btVector3 linear = rb.getLinearVelocity();
    const btVector3 angular = rb.getAngularVelocity();
    if (rb.isInWorld())
        world.removeRigidBody(&rb);
    else if (rec.applied.kinematic)
        linear = ToBt(rec.preVelocity); // a posed body out of the world: its move over the last step

    // Sorting by serial makes the compound come out the same whatever order its colliders were
    // rebuilt in.
    std::sort(rec.children.begin(), rec.children.end(),
              [](auto* x, auto* y) { return x->serial < y->serial; });
    rec.compound.reset();
    if (!rec.children.empty()) {
        // The argument asks for a bounding tree, which is used from 5 children up; fewer are
        // simply tested one by one.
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
    // Read after setMassProps, which sets or clears the static flag itself according to the mass;
    // only the kinematic bit is changed here.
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
        // An ordinary state change does not get a body out of DISABLE_DEACTIVATION, so one that
        // was kinematic has to be forced out of it.
        rb.forceActivationState(ACTIVE_TAG);
        rb.activate(true);
    }
    // Fast small bodies would pass through thin walls in one step without a swept test.
    if (!want.kinematic && rec.compound) {
        btVector3 lo, hi;
        rec.compound->getAabb(btTransform::getIdentity(), lo, hi);
        const btVector3 ext = (hi - lo) * 0.5f;
        const btScalar smallest = std::min({ext.x(), ext.y(), ext.z()});
        // With a thinnest half extent of 0.1, a step that moves the body more than 0.05 is swept
        // with a sphere of radius 0.04.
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
    // addRigidBody leaves gravity alone for a flagged body, so a value from before the switch has
    // to be cleared by hand.
    if (!want.gravity) rb.setGravity(btVector3(0, 0, 0));
    rec.applied = want;
    rec.depth = Depth(b.GetTransform());
    rec.dirty = false;
}

// Removal only empties a slot, and the slots are closed up here, before Flush starts its loops.
// Until then other loops meet null entries and must test for them.
void PhysicsWorld::Impl::Compact() {
    if (!needsCompact) return;
    needsCompact = false;
    std::erase_if(colliders, [](auto& c) { return !c; });
    std::erase_if(bodies, [](auto& b) { return !b; });
}

void PhysicsWorld::Impl::Flush() {
    if (!pending) return;
    // Cleared before the passes, so a mark made while they run is kept for the next Flush.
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

} // namespace dv
