// Turns the set of touching collider pairs seen after each physics step into enter and exit
// callbacks. A pair is new when it was not touching after the previous step; exits go out before
// enters, each in the order the colliders joined the world. A pair whose collider left the world is
// sent its exit at the next step while both colliders still exist, and forgotten when one is gone;
// an enter is never sent for a collider that left the world before it could be delivered.
#pragma once

#include "engine/core/Object.h"
#include "engine/physics/Collision.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace dv {

class ContactTracker {
public:
    struct Pair {
        Handle<Collider> a, b; ///< a joined the world first
        uint32_t serialA = 0, serialB = 0;
        bool trigger = false;
        bool fresh = false;                 ///< began touching in this step
        std::vector<ContactPoint> contacts; ///< as seen from a
        Vector3 velocityA, velocityB;
    };

    /// Below this a separation counts as touching for a pair that was apart.
    static constexpr float EnterSeparation = 0.0f;

    void BeginStep();
    /// Reports that two colliders in the world have contact points this step at `separation`.
    /// Returns the pair when it began touching in this step, for its contact points; else null.
    Pair* Touch(Collider& a, Collider& b, bool trigger, float separation);
    /// Sends the exits and enters of the step.
    void EndStep();
    void Clear();
    size_t TouchingCount() const { return previous_.size(); }

private:
    static uint64_t KeyOf(uint32_t serialA, uint32_t serialB) { return (uint64_t(serialA) << 32) | serialB; }
    static bool InWorld(const Collider* c, uint32_t serial);
    static void SendTrigger(Collider& self, Collider& other, bool enter);
    static void SendCollision(Collider& self, Collider& other, const Pair& pair, bool selfIsA);

    std::unordered_map<uint64_t, Pair> previous_, current_;
};

} // namespace dv
