// One fixed step: take the scene's moves and settings, hold the joints, advance the bodies, write
// dynamic bodies back and hand the contacts to the tracker for the callbacks.
#include "engine/physics/PhysicsWorldImpl.h"

#include "engine/physics/CharacterController.h"

#include <algorithm>

namespace dv {

using namespace detail;

// Advances the simulation one fixed step and carries state between the scene and Bullet. Step
// pulls in moves and settings, builds joints, applies queued inputs and runs Bullet, then sweeps
// posed bodies, writes poses back and reports contacts to the tracker. The transform versions kept
// in the records separate moves made by the scene from those made by the step itself. preVelocity
// is set before Bullet runs, so contacts can report speeds from before the collision, and
// stepStart holds the pose at the end of the previous step. Queries reach the same synchronisation
// through PrepareQuery.
PhysicsWorld::Impl::Impl() {
    broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&broadFilter);
    world.setForceUpdateAllAabbs(false); // static objects are updated when they move
    world.getDispatchInfo().m_allowedCcdPenetration = 0.001f;
    SetGravity(Physics::Gravity());
}

// The world holds raw pointers to everything here, so all of it is taken out before the records
// are freed. Joints go first, because their constraints refer to the bodies.
PhysicsWorld::Impl::~Impl() {
    for (auto& j : joints)
        Unhold(*j);
    for (auto& b : bodies)
        if (b && b->rb && b->rb->isInWorld()) world.removeRigidBody(b->rb.get());
    for (auto& c : colliders)
        if (c && c->object && c->object->getBroadphaseHandle()) world.removeCollisionObject(c->object.get());
}

void PhysicsWorld::Impl::SetGravity(const Vector3& g) {
    appliedGravity = g;
    world.setGravity(ToBt(g));
}

// Frees only the constraint; the joint's record stays, and BuildJoints can hold it again.
void PhysicsWorld::Impl::Unhold(JointRecord& j) {
    if (j.constraint) world.removeConstraint(j.constraint.get());
    j.constraint.reset();
    j.parentRecord = j.childRecord = nullptr;
}

// Drops joints that have lost a Rigidbody, then makes the constraints still missing. It needs the
// body poses SyncFromScene has just set, as the pose at this moment becomes the joint's rest pose.
void PhysicsWorld::Impl::BuildJoints() {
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
        // A joint whose bodies are not ready is left as it is and tried again at the next step.
        if (!a || !b || a == b || !a->rb || !b->rb) continue;
        Vector3 axis = j.axis.Normalized();
        // A normalised axis has a squared length of 1, so anything under 0.5 had no direction to
        // begin with.
        if (axis.SqrMagnitude() < 0.5f) axis = Vector3::down();
        btVector3 from(1, 0, 0), to = ToBt(axis);
        // Bullet's cone twist joint twists about the x axis of its frame, so the frame turns x
        // onto the joint's axis.
        const btTransform frame(shortestArcQuatNormalize2(from, to), ToBt(j.pivot));
        // The world frame is expressed relative to each body: for an unrotated body at (0, 3, 0),
        // a pivot at (0, 2, 0) becomes (0, -1, 0).
        j.constraint = std::make_unique<btConeTwistConstraint>(*a->rb, *b->rb,
                                                               a->rb->getWorldTransform().inverse() * frame,
                                                               b->rb->getWorldTransform().inverse() * frame);
        const auto radians = [](float degrees) {
            return btScalar(std::clamp(degrees, 0.0f, 180.0f) * SIMD_PI / 180);
        };
        j.constraint->setLimit(radians(j.swing), radians(j.swing), radians(j.twist));
        // The last argument stops the two joined bodies from colliding with each other.
        world.addConstraint(j.constraint.get(), true);
        j.parentRecord = a;
        j.childRecord = b;
    }
}

// RemoveBody calls this before it frees the body, which a constraint would otherwise still refer
// to.
void PhysicsWorld::Impl::UnholdJointsOf(const BodyRecord* rec) {
    for (auto& j : joints)
        if (j->parentRecord == rec || j->childRecord == rec) Unhold(*j);
}

// Brings the records in line with the components. The first Flush makes sure each remaining body
// has its Bullet object; the second carries out the rebuilds the two loops asked for.
void PhysicsWorld::Impl::SyncFromScene() {
    Flush();
    for (auto& bp : bodies) {
        if (!bp) continue;
        BodyRecord& rec = *bp;
        Rigidbody& b = *rec.body;
        const BodyRecord::Applied want = BodyRecord::Applied::Of(b);
        if (!(want == rec.applied)) {
            // A velocity still waiting to be applied takes precedence over the speed carried on
            // from the motion.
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
        // WriteBack stores the version after its own moves, so a difference here means something
        // else moved the object.
        if (v != rec.version) {
            rec.version = v;
            const btTransform pose = ObjectPose(t);
            rec.rb->setWorldTransform(pose);
            // Bullet works out a kinematic body's speed from its old interpolation transform, so
            // that one is left alone. A free body is placed anew, and woken.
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
        // The trigger state is read back from the object's flag. Controllers are left out, as
        // BuildCollider never gives them that flag.
        bool rebuild = !(c.Shape() == rec.desc) ||
                       (rec.object && !rec.controller &&
                        ((rec.object->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) !=
                         0) != c.isTrigger);
        if (rec.compoundOf && c.isTrigger) rebuild = true; // a trigger is never part of a body's shape
        // Controllers are built at scale one and follow no body, so a move can't make their shape
        // out of date.
        if (moved && !rec.controller) {
            if (!Vector3::Approximately(AbsScale(t), rec.scale, 1e-5f)) rebuild = true;
            if ((rec.followsHierarchy != Transform::HierarchyClock() || rec.followsBodies != bodyChanges) &&
                Follows(rec) != rec.follows)
                rebuild = true;
        }
        // The rebuild records version and pose itself, so the move below is not needed.
        if (rebuild) {
            MarkDirty(rec);
            continue;
        }
        if (moved) {
            rec.version = v;
            // A collider inside a compound has no object of its own; its body carries it along.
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

// Flush runs even with automatic syncing off, so added and changed colliders are found by queries.
// Moves are only taken over if syncing is on and some transform has changed since the last time.
void PhysicsWorld::Impl::PrepareQuery() {
    Flush();
    if (Physics::AutoSyncTransforms() && Transform::ChangeClock() != syncedClock) SyncFromScene();
}

// Hands over what the components queued since the last step: set velocities first, then forces and
// impulses, with velocity changes added on top.
void PhysicsWorld::Impl::ApplyBodyInputs(float dt) {
    for (auto& bp : bodies) {
        if (!bp) continue;
        BodyRecord& rec = *bp;
        Rigidbody& b = *rec.body;
        btRigidBody& rb = *rec.rb;
        if (b.velocitySet_) {
            if (!b.isKinematic) rb.setLinearVelocity(ToBt(b.velocity_));
            // Cleared for kinematic bodies as well, so a value set while posed is not applied
            // later.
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
            // A velocity change ignores mass, an impulse is divided by it: at mass 2, a value of 4
            // adds 4 here but only 2 as an impulse.
            if (b.velocityChange_ != Vector3::zero())
                rb.setLinearVelocity(rb.getLinearVelocity() + ToBt(b.velocityChange_));
        }
        if (b.wakeRequested_) rb.activate(true);
        b.force_ = b.impulse_ = b.velocityChange_ = Vector3::zero();
        b.wakeRequested_ = false;
        // A posed body's speed is its move since the last step: 0.1 in 0.02 seconds gives 5. A dt
        // of zero gives no speed instead of a division by zero.
        if (b.isKinematic)
            rec.preVelocity =
                dt > 0 ? FromBt(rb.getWorldTransform().getOrigin() - rec.stepStart.getOrigin()) / dt
                       : Vector3::zero();
        else
            rec.preVelocity = FromBt(rb.getLinearVelocity());
    }
}

// Copies the results to the components, parents before children: moving a parent carries its
// children along, and each active child body then sets its own world pose over that.
void PhysicsWorld::Impl::WriteBack() {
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
        // A sleeping body has its velocities reported, but its transform is left untouched.
        if (!rb.isActive()) continue;
        const btTransform& pose = rb.getWorldTransform();
        b.GetTransform().SetPositionAndRotation(FromBt(pose.getOrigin()), FromBt(pose.getRotation()));
    }
    // A separate loop, since writing one body can still move another's transform. A version read
    // too early would look like a move by the scene at the next sync.
    for (BodyRecord* rec : order) {
        rec->version = rec->body->GetTransform().Version();
        rec->stepStart = rec->rb->getWorldTransform();
    }
    // Standalone colliders that follow a body, such as its triggers, were carried along by the
    // writes above; their objects catch up here.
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

// Answers with the speed from before the step, as Bullet's own velocities already include the
// collision's effect. Colliders that follow nothing count as still.
Vector3 PhysicsWorld::Impl::PreStepVelocity(const Collider& c) const {
    const ColliderRecord* rec = c.record_;
    if (!rec) return Vector3::zero();
    if (rec->controller) return static_cast<const CharacterController&>(c).Velocity();
    return rec->follows ? rec->follows->preVelocity : Vector3::zero();
}

// Finds what a posed body passed through between two steps, which the contacts at its end pose
// miss. Only bodies with a single convex collider are swept, as convexSweepTest takes one convex
// shape.
void PhysicsWorld::Impl::SweepKinematicBodies() {
    for (auto& bp : bodies) {
        if (!bp || !bp->body->isKinematic || bp->children.size() != 1) continue;
        BodyRecord& rec = *bp;
        const btTransform& to = rec.rb->getWorldTransform();
        const btScalar moved = (to.getOrigin() - rec.stepStart.getOrigin()).length();
        if (moved < 1e-4f) continue;
        ColliderRecord& child = *rec.children.front();
        if (!child.shape->isConvex()) continue;
        // A move shorter than half the shape's thinnest side leaves it overlapping all it passed
        // through: the step's own contacts find those.
        btVector3 low, high;
        child.shape->getAabb(btTransform::getIdentity(), low, high);
        const btVector3 size = high - low;
        // With a thinnest side of 0.2, a move of 0.05 is skipped (0.1 is less than 0.2) and one of
        // 0.15 is swept.
        if (2 * moved < std::min({size.x(), size.y(), size.z()})) continue;
        ClosestSweep cb;
        cb.ignore = rec.rb.get();
        cb.ignoreBody = &rec;
        cb.filter.hitTriggers = false;
        cb.filter.layerMask = Physics::LayerCollisionMask(rec.body->GetGameObject().Layer());
        cb.heardOnly = !Heard(&rec, false);
        world.convexSweepTest(static_cast<btConvexShape*>(child.shape.get()), rec.stepStart * child.offset,
                              to * child.offset, cb, 0);
        if (!cb.hasHit()) continue;
        const Entry* other = EntryOf(cb.m_hitCollisionObject);
        if (!PairAllowed(&rec, other)) continue;
        Collider* otherCollider = ColliderOf(other, cb.child);
        if (!otherCollider) continue;
        if (ContactTracker::Pair* fresh = tracker.Touch(*child.collider, *otherCollider, false, -1)) {
            // The pair may hold the two colliders in either order. The sweep's normal points
            // towards the moving shape, so it is turned round when that one is b, and it then
            // always points towards a.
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

// Goes through the manifolds Bullet left from the step and gives each contact point to the tracker
// under the colliders it belongs to.
void PhysicsWorld::Impl::CollectContacts() {
    const int n = dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const Entry* e0 = EntryOf(m->getBody0());
        const Entry* e1 = EntryOf(m->getBody1());
        // Bullet keeps a pair while its boxes overlap, so rules changed since then are applied
        // here.
        if (!PairAllowed(e0, e1)) continue;
        for (int j = 0; j < m->getNumContacts(); ++j) {
            const btManifoldPoint& pt = m->getContactPoint(j);
            // Looked up per point, because one manifold of a compound body can hold contacts of
            // several of its colliders.
            Collider* c0 = ColliderOf(e0, pt.m_index0);
            Collider* c1 = ColliderOf(e1, pt.m_index1);
            if (!c0 || !c1) continue;
            const bool trigger = IsTrigger(e0) || IsTrigger(e1);
            ContactTracker::Pair* fresh = tracker.Touch(*c0, *c1, trigger, float(pt.getDistance()));
            // Triggers are reported as touching, but carry no contact points.
            if (!fresh || trigger) continue;
            const bool c0IsA = fresh->a.Get() == c0;
            if (fresh->contacts.empty()) {
                fresh->velocityA = PreStepVelocity(*fresh->a.Get());
                fresh->velocityB = PreStepVelocity(*fresh->b.Get());
            }
            ContactPoint p;
            // The middle between the two surfaces: points at heights 1.00 and 0.98 give 0.99.
            p.point = FromBt((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
            // Bullet's normal points from body1 to body0.
            p.normal = FromBt(pt.m_normalWorldOnB) * (c0IsA ? 1.0f : -1.0f);
            p.separation = float(pt.getDistance());
            fresh->contacts.push_back(p);
        }
    }
}

void PhysicsWorld::Impl::Step(float dt) {
    SyncFromScene();
    if (!joints.empty()) BuildJoints();
    ApplyBodyInputs(dt);
    // With 0 substeps Bullet takes dt as one whole step, without splitting or interpolating.
    world.stepSimulation(dt, 0);
    tracker.BeginStep();
    SweepKinematicBodies(); // before WriteBack moves stepStart on
    WriteBack();
    // Taken after WriteBack, so that the step's own moves don't make the next query sync again.
    syncedClock = Transform::ChangeClock();
    CollectContacts();
    tracker.EndStep();
}

void PhysicsWorld::FixedStep(float dt) {
    impl_->Step(dt);
}

// Forgets the tracked pairs, so that none is carried into the next scene. Records are not touched
// here; they go as their components are removed.
void PhysicsWorld::SceneUnloading(Scene&) {
    impl_->tracker.Clear();
}

// Syncs at once, whatever the automatic setting or the change clock says.
void PhysicsWorld::SyncTransforms() {
    impl_->SyncFromScene();
}

} // namespace dv
