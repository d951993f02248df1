// Which pairs meet: our own rules (layer matrix, ignored pairs, nothing static against static, a
// body never against itself) in the broadphase and per step, and what blocks a character.
#include "engine/physics/PhysicsWorldImpl.h"

namespace dv {

using namespace detail;

namespace detail {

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

namespace {

bool ObjectHears(const GameObject& object, bool trigger) {
    for (const auto& c : object.Components())
        if (trigger ? c->MayHearTriggers() : c->MayHearCollisions()) return true;
    return false;
}

/// A dynamic body, or the character controller: what the contacts move.
bool Pushes(const Entry* e) {
    if (const BodyRecord* b = AsBody(e)) return !b->body->isKinematic;
    return IsController(e);
}

} // namespace

bool Heard(const Entry* e, bool trigger) {
    if (const ColliderRecord* c = AsCollider(e)) return ObjectHears(c->collider->GetGameObject(), trigger);
    for (const ColliderRecord* child : AsBody(e)->children)
        if (ObjectHears(child->collider->GetGameObject(), trigger)) return true;
    return false;
}

bool LayersCollide(const Entry* a, const Entry* b) {
    return (Physics::LayerCollisionMask(ObjectOf(a).Layer()) & (1u << ObjectOf(b).Layer())) != 0;
}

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
    // A pair that moves nothing is only reported: where nobody hears it, it is not worked out.
    const bool trigger = IsTrigger(a) || IsTrigger(b);
    if ((trigger || (!Pushes(a) && !Pushes(b))) && !Heard(a, trigger) && !Heard(b, trigger)) return false;
    return !AnyPairIgnored(a, b);
}

bool BlocksController(const ColliderRecord& self, const Entry* other) {
    if (!other || other == &self || !Solid(other) || IsTrigger(other) || IsController(other)) return false;
    // What the character carries (weapons, the camera rig) never blocks it.
    if (ObjectOf(other).GetTransform().IsChildOf(self.collider->GetTransform())) return false;
    if (!LayersCollide(&self, other)) return false;
    return !AnyPairIgnored(&self, other);
}

bool QueryFilter::Passes(const btCollisionObject* o) const {
    const Entry* e = EntryOf(o);
    if (!e || !Solid(e)) return false;
    if (!hitTriggers && IsTrigger(e)) return false;
    return (layerMask & (1u << ObjectOf(e).Layer())) != 0;
}

bool FilteredDispatcher::needsCollision(const btCollisionObject* a, const btCollisionObject* b) {
    return btCollisionDispatcher::needsCollision(a, b) && PairAllowed(EntryOf(a), EntryOf(b));
}

bool BroadphaseFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
    const Entry* a = EntryOf(static_cast<const btCollisionObject*>(p0->m_clientObject));
    const Entry* b = EntryOf(static_cast<const btCollisionObject*>(p1->m_clientObject));
    if (!a || !b) return true; // not ours (temporary query objects)
    if (!Moving(a) && !Moving(b)) return false;
    const BodyRecord* ba = BodyOf(a);
    return !(ba && ba == BodyOf(b));
}

} // namespace detail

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

} // namespace dv
