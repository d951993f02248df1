// The world's queries: rays, sphere casts and overlaps for game code (through Physics), and the
// character controller's sweeps, ground probe and depenetration.
#include "engine/physics/PhysicsWorldImpl.h"

#include "engine/physics/CharacterController.h"
#include "engine/physics/PhysicsWorldCalls.h"

namespace dv {

using namespace detail;

// Turns the requested distance into a finite length, since a Bullet ray needs an end point. A
// finite request below 1e5 is used as it is, with negatives raised to 0. A longer or infinite one
// is cut to just past the farthest corner of the broadphase bounds: if that corner is 50 away,
// infinity becomes 51.
btScalar PhysicsWorld::Impl::Reach(const Vector3& origin, float maxDistance) {
    if (std::isfinite(maxDistance) && maxDistance < 1e5f) return std::max(maxDistance, 0.0f);
    btVector3 lo, hi;
    broadphase.getBroadphaseAabb(lo, hi);
    const btVector3 o = ToBt(origin);
    btScalar far = 0;
    // The three bits of i pick the low or high side on each axis, so i = 5 gives high x, low y,
    // high z. The farthest point of a box is one of its corners, so checking these eight is
    // enough.
    for (int i = 0; i < 8; ++i) {
        btVector3 corner((i & 1) ? hi.x() : lo.x(), (i & 2) ? hi.y() : lo.y(), (i & 4) ? hi.z() : lo.z());
        far = std::max(far, (corner - o).length());
    }
    return std::min<btScalar>(far + 1, std::isfinite(maxDistance) ? maxDistance : btScalar(1e7));
}

// Translates a Bullet hit into engine terms; `child` picks the collider when the object is made of
// several. The rigidbody stays null for a collider without a body, and the object is null when no
// collider is found.
void PhysicsWorld::Impl::FillHit(RaycastHit& hit, const btCollisionObject* object, int child,
                                 const btVector3& point, const btVector3& normal, float distance) {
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

bool PhysicsWorld::Raycast(const Ray& ray, float maxDistance, uint32_t layerMask, bool hitTriggers,
                           RaycastHit* hit) {
    // The world is prepared before Reach, which reads the broadphase bounds.
    impl_->PrepareQuery();
    const btScalar len = impl_->Reach(ray.origin, maxDistance);
    if (len <= 0 || ray.direction == Vector3::zero()) return false;
    const btVector3 from = ToBt(ray.origin), to = ToBt(ray.origin + ray.direction * float(len));
    ClosestRay cb;
    cb.filter = {layerMask, hitTriggers};
    impl_->world.rayTest(from, to, cb);
    if (!cb.best.object) return false;
    // A null `hit` asks only whether something was struck. Otherwise the distance is the fraction
    // of the cast length: 0.25 of a length of 20 reports 5.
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
    // Sorting before the loop below is what makes the first hit kept for a collider its nearest
    // one. Hits at equal fractions keep the order in which they were reported.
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
    // Written as !(radius > 0) so that a NaN radius is refused along with zero and negative ones.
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
    // Cleared before the radius check, so a refused query leaves an empty list and not the
    // caller's old contents.
    out.clear();
    impl_->PrepareQuery();
    if (!(radius > 0)) return;
    btSphereShape sphere(radius);
    // The probe is a temporary object that is never added to the world; cb.self lets the callback
    // tell it from the collider it touches.
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
    OverlapCallback cb;
    cb.filter = {layerMask, hitTriggers};
    cb.self = &probe;
    impl_->world.contactTest(&probe, cb);
    // One collider can be found through several contacts, so it is added only if not already in
    // the list.
    for (const auto& f : cb.found)
        if (Collider* c = ColliderOf(EntryOf(f.object), f.child);
            c && std::find(out.begin(), out.end(), c) == out.end())
            out.push_back(c);
    // Sorting by serial makes the result independent of the order in which Bullet reports
    // contacts.
    std::sort(out.begin(), out.end(),
              [](Collider* a, Collider* b) { return a->record_->serial < b->record_->serial; });
}

Bounds PhysicsWorld::Calls::ColliderBounds(const Collider& collider) {
    impl_.PrepareQuery();
    const ColliderRecord* rec = collider.record_;
    // Without a shape in the world there is nothing to measure, so the result is a zero-sized box
    // at the transform's position.
    if (!rec || !rec->shape) return Bounds(collider.GetTransform().Position(), Vector3::zero());
    // A collider with its own object uses that object's pose. A part of a compound has none, so
    // its offset, given in the body's space, is applied to the body's pose. Otherwise the pose is
    // worked out from the record.
    btTransform pose = rec->object       ? rec->object->getWorldTransform()
                       : rec->compoundOf ? rec->compoundOf->rb->getWorldTransform() * rec->offset
                                         : impl_.ColliderPose(*rec);
    btVector3 lo, hi;
    rec->shape->getAabb(pose, lo, hi);
    return Bounds::FromMinMax(FromBt(lo), FromBt(hi));
}

// Sweeps the controller's shape, rebuilt with the given inset, from one position to another
// without rotation. It returns false and leaves `hit` untouched when the controller has no record,
// the move is too short or nothing is in the way.
bool PhysicsWorld::Calls::SweepController(const CharacterController& controller, const Vector3& from,
                                          const Vector3& to, float inset, SweepHit& hit) {
    impl_.PrepareQuery();
    ColliderRecord* rec = controller.record_;
    if (!rec) return false;
    impl_.BuildInner(*rec, inset);
    const btVector3 a = ToBt(from), b = ToBt(to);
    const btScalar len = (b - a).length();
    // This must come before the division by len below, which would otherwise produce an invalid
    // direction for a move of no length.
    if (len < 1e-6f) return false;
    ClosestSweep cb;
    cb.controller = rec;
    // The sweep starts where the controller's own object may be, so that object is excluded from
    // the hits.
    cb.ignore = rec->object.get();
    cb.direction = (b - a) / len;
    cb.useDirection = true;
    impl_.world.convexSweepTest(rec->innerShape.get(), btTransform(btQuaternion::getIdentity(), a),
                                btTransform(btQuaternion::getIdentity(), b), cb, 0);
    if (!cb.hasHit()) return false;
    hit.distance = float(cb.m_closestHitFraction * len);
    hit.point = FromBt(cb.m_hitPointWorld);
    hit.normal = FromBt(cb.m_hitNormalWorld).Normalized();
    hit.collider = ColliderOf(EntryOf(cb.m_hitCollisionObject), cb.child);
    return true;
}

bool PhysicsWorld::Calls::RaycastForController(const CharacterController& controller, const Vector3& from,
                                               const Vector3& to, SweepHit& hit) {
    impl_.PrepareQuery();
    ColliderRecord* rec = controller.record_;
    if (!rec) return false;
    ClosestRay cb;
    // The controller's record is passed in place of a layer mask and trigger choice, as in the
    // sweep above.
    cb.controller = rec;
    const btVector3 a = ToBt(from), b = ToBt(to);
    impl_.world.rayTest(a, b, cb);
    if (!cb.best.object) return false;
    hit.distance = float(cb.best.fraction * (b - a).length());
    hit.point = FromBt(a.lerp(b, cb.best.fraction));
    hit.normal = FromBt(cb.best.normal).Normalized();
    hit.collider = ColliderOf(EntryOf(cb.best.object), cb.best.child);
    return true;
}

// Finds how far a controller standing at `at` must move to get out of what it overlaps. The
// separate probe object is tested, so the controller's real object stays where it is.
bool PhysicsWorld::Calls::ControllerPenetration(const CharacterController& controller, const Vector3& at,
                                                float inset, Vector3& push) {
    impl_.PrepareQuery();
    push = Vector3::zero();
    ColliderRecord* rec = controller.record_;
    if (!rec) return false;
    impl_.BuildInner(*rec, inset);
    rec->probe->setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(at)));
    OverlapCallback cb;
    cb.controller = rec;
    cb.self = rec->probe.get();
    impl_.world.contactTest(rec->probe.get(), cb);
    // Each contact asks for the part of its depth the pushes so far have not covered.
    btVector3 total(0, 0, 0);
    // Two contacts facing up with depths 0.1 and 0.3 push 0.1 and then the missing 0.2, giving 0.3
    // and not 0.4. Contacts at right angles do not cover each other, so both are added in full.
    for (const auto& f : cb.found) {
        const btScalar need = f.depth - total.dot(f.normal);
        if (need > 0) total += f.normal * need;
    }
    push = FromBt(total);
    // True means that contacts were found, even if none was deep enough to need a push.
    return !cb.found.empty();
}

// Moves the controller's collision object at once and refreshes its bounds, so queries that follow
// find it at the new place.
void PhysicsWorld::Calls::PlaceController(CharacterController& controller, const Vector3& capsuleCenter) {
    ColliderRecord* rec = controller.record_;
    if (!rec || !rec->object) return;
    rec->object->setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(capsuleCenter)));
    impl_.world.updateSingleAabb(rec->object.get());
    // Notes which transform version this pose belongs to, so the transform should be written
    // before this call.
    rec->version = controller.GetTransform().Version();
}

} // namespace dv
