// Seedable random numbers that give the same sequence on every platform and compiler: xoshiro128**
// seeded through splitmix64, with our own mappings to floats, ranges and shapes (no std:: distributions,
// whose output differs between standard libraries). Not for cryptography.
#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

#include <cstdint>

namespace dv {

class Random {
public:
    /// The full generator state, for saves and determinism checks.
    struct State {
        uint32_t s[4] = {};
    };

    explicit Random(uint32_t seed = 1) { InitState(seed); }

    /// Restarts the sequence; the same seed always gives the same sequence.
    void InitState(uint32_t seed);
    State GetState() const { return state_; }
    /// An all-zero state (which would repeat zeros forever) is replaced by the seed-1 state.
    void SetState(const State& state);

    uint32_t NextUInt();
    /// Uniform in [0, 1], both ends reachable (24-bit steps).
    float Value();
    /// Uniform between min and max, both ends reachable; the order of the arguments does not matter.
    float Range(float min, float max);
    /// Uniform integer in [min, max], both ends included, unbiased; min > max swaps them.
    int RangeInclusive(int min, int max);
    /// Uniform integer in [min, maxExclusive), unbiased, for picking from a list; min when the range is
    /// empty.
    int RangeExclusive(int min, int maxExclusive);

    Vector2 InsideUnitCircle();   ///< uniform over the disc of radius 1
    Vector3 InsideUnitSphere();   ///< uniform over the ball of radius 1
    Vector3 OnUnitSphere();       ///< uniform unit direction
    Quaternion RotationUniform(); ///< uniform over all orientations, normalised

    /// Shared generator for gameplay that has no generator of its own; seeded by the game at start.
    static Random& Global();

private:
    /// Unbiased integer in [0, bound) by rejection; bound 0 means the full 32-bit range.
    uint32_t NextBelow(uint32_t bound);

    State state_;
};

} // namespace dv
