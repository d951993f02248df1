#include "engine/physics/ContactTracker.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"

#include <algorithm>

namespace dv {

void ContactTracker::BeginStep() {
    current_.clear();
}

ContactTracker::Pair* ContactTracker::Touch(Collider& a, Collider& b, bool trigger, float separation) {
    Collider* first = &a;
    Collider* second = &b;
    if (first->serial_ > second->serial_) std::swap(first, second);
    const uint64_t key = KeyOf(first->serial_, second->serial_);
    if (auto it = current_.find(key); it != current_.end()) return it->second.fresh ? &it->second : nullptr;
    // Touching pairs stay touching while Bullet keeps a contact; new ones must really overlap, so a
    // resting contact hovering at zero does not flicker into repeated enters.
    const bool wasTouching = previous_.count(key) != 0;
    if (!wasTouching && separation > EnterSeparation) return nullptr;
    Pair& p = current_[key];
    p.a = Handle<Collider>(first);
    p.b = Handle<Collider>(second);
    p.serialA = first->serial_;
    p.serialB = second->serial_;
    p.trigger = trigger;
    p.fresh = !wasTouching;
    return p.fresh ? &p : nullptr;
}

bool ContactTracker::InWorld(const Collider* c, uint32_t serial) {
    return c && c->serial_ == serial;
}

void ContactTracker::EndStep() {
    std::vector<Pair> exits;
    for (auto& [key, pair] : previous_)
        if (!current_.count(key) && pair.trigger) exits.push_back(pair);
    std::vector<uint64_t> enters;
    for (auto& [key, pair] : current_)
        if (pair.fresh) enters.push_back(key);
    auto byKey = [](const Pair& x, const Pair& y) {
        return KeyOf(x.serialA, x.serialB) < KeyOf(y.serialA, y.serialB);
    };
    std::sort(exits.begin(), exits.end(), byKey);
    std::sort(enters.begin(), enters.end());

    // The step's state is settled before any callback runs: callbacks may move, disable or destroy
    // colliders, which the next step sees.
    previous_ = current_;
    for (auto& [key, pair] : previous_) {
        pair.fresh = false;
        pair.contacts.clear();
    }

    for (const Pair& p : exits) {
        // A collider that still exists hears about the exit, even when it was switched off.
        if (Collider* a = p.a.Get(); a && p.b) SendTrigger(*a, *p.b.Get(), false);
        if (Collider* b = p.b.Get(); b && p.a) SendTrigger(*b, *p.a.Get(), false);
    }
    for (uint64_t key : enters) {
        const Pair& p = current_[key];
        if (!InWorld(p.a.Get(), p.serialA) || !InWorld(p.b.Get(), p.serialB)) {
            previous_.erase(key); // left before hearing of it: no enter now, so no exit later
            continue;
        }
        // The first side's callbacks may take the second out of the world; it then hears nothing.
        if (p.trigger) {
            SendTrigger(*p.a.Get(), *p.b.Get(), true);
            if (InWorld(p.b.Get(), p.serialB) && p.a) SendTrigger(*p.b.Get(), *p.a.Get(), true);
        } else {
            SendCollision(*p.a.Get(), *p.b.Get(), p, true);
            if (InWorld(p.b.Get(), p.serialB) && p.a) SendCollision(*p.b.Get(), *p.a.Get(), p, false);
        }
    }
    current_.clear();
}

void ContactTracker::Clear() {
    previous_.clear();
    current_.clear();
}

namespace {
/// Callbacks may add or destroy components, so the list is taken first and each one re-checked.
template <class F> void ForEachComponent(Collider& self, F&& call) {
    std::vector<Handle<Component>> targets;
    for (auto& c : self.GetGameObject().Components())
        targets.emplace_back(c.get());
    for (auto& h : targets)
        if (Component* c = h.Get()) call(*c);
}
} // namespace

void ContactTracker::SendTrigger(Collider& self, Collider& other, bool enter) {
    Handle<Collider> otherHandle(&other);
    ForEachComponent(self, [&](Component& c) {
        Collider* o = otherHandle.Get();
        if (!o) return;
        if (enter)
            c.OnTriggerEnter(*o);
        else
            c.OnTriggerExit(*o);
    });
}

void ContactTracker::SendCollision(Collider& self, Collider& other, const Pair& pair, bool selfIsA) {
    Collision collision;
    collision.collider = &other;
    collision.gameObject = &other.GetGameObject();
    collision.relativeVelocity = selfIsA ? pair.velocityA - pair.velocityB : pair.velocityB - pair.velocityA;
    collision.contacts.reserve(pair.contacts.size());
    for (ContactPoint cp : pair.contacts) {
        if (!selfIsA) cp.normal = -cp.normal;
        cp.thisCollider = &self;
        cp.otherCollider = &other;
        collision.contacts.push_back(cp);
    }
    Handle<Collider> otherHandle(&other);
    ForEachComponent(self, [&](Component& c) {
        if (otherHandle) c.OnCollisionEnter(collision);
    });
}

} // namespace dv
