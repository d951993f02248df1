#include "engine/math/Random.h"

#include <cmath>
#include <cstdint>
#include <utility>

namespace dv {

namespace {

uint32_t RotateLeft(uint32_t v, int k) {
    return (v << k) | (v >> (32 - k));
}

uint64_t SplitMix64(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

} // namespace

void Random::InitState(uint32_t seed) {
    // splitmix64 spreads similar seeds (1, 2, 3...) into unrelated, never all-zero, states.
    uint64_t x = seed;
    uint64_t a = SplitMix64(x);
    uint64_t b = SplitMix64(x);
    state_.s[0] = static_cast<uint32_t>(a);
    state_.s[1] = static_cast<uint32_t>(a >> 32);
    state_.s[2] = static_cast<uint32_t>(b);
    state_.s[3] = static_cast<uint32_t>(b >> 32);
    if ((state_.s[0] | state_.s[1] | state_.s[2] | state_.s[3]) == 0) state_.s[0] = 1;
}

void Random::SetState(const State& state) {
    if ((state.s[0] | state.s[1] | state.s[2] | state.s[3]) == 0) {
        InitState(1);
        return;
    }
    state_ = state;
}

uint32_t Random::NextUInt() {
    uint32_t* s = state_.s;
    uint32_t result = RotateLeft(s[1] * 5u, 7) * 9u;
    uint32_t t = s[1] << 9;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = RotateLeft(s[3], 11);
    return result;
}

float Random::Value() {
    // Top 24 bits over 2^24 - 1: every step is exact in a float and 1 itself is reachable.
    return static_cast<float>(NextUInt() >> 8) * (1.0f / 16777215.0f);
}

float Random::Range(float min, float max) {
    if (min > max) std::swap(min, max);
    float t = Value();
    if (t >= 1.0f) return max;
    float v = min + (max - min) * t;
    return v > max ? max : v;
}

uint32_t Random::NextBelow(uint32_t bound) {
    if (bound == 0) return NextUInt();
    // Reject the low values that would make some residues one more likely than others.
    uint32_t threshold = (0u - bound) % bound;
    for (;;) {
        uint32_t r = NextUInt();
        if (r >= threshold) return r % bound;
    }
}

int Random::RangeInclusive(int min, int max) {
    if (min > max) std::swap(min, max);
    // Span computed in 64 bits; the full int range wraps to 0, which NextBelow reads as 2^32.
    uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(max) - min + 1);
    return static_cast<int>(static_cast<int64_t>(min) + NextBelow(span));
}

int Random::RangeExclusive(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(maxExclusive) - min);
    return static_cast<int>(static_cast<int64_t>(min) + NextBelow(span));
}

// The shapes use rejection sampling rather than sin/cos so they depend only on IEEE arithmetic and
// sqrt, which are exact on every platform.

Vector2 Random::InsideUnitCircle() {
    for (;;) {
        Vector2 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (p.SqrMagnitude() <= 1.0f) return p;
    }
}

Vector3 Random::InsideUnitSphere() {
    for (;;) {
        Vector3 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (p.SqrMagnitude() <= 1.0f) return p;
    }
}

Vector3 Random::OnUnitSphere() {
    for (;;) {
        Vector3 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        float sqr = p.SqrMagnitude();
        // Points near the centre would lose precision when pushed out to the surface.
        if (sqr <= 1.0f && sqr > 1e-4f) return p / std::sqrt(sqr);
    }
}

Quaternion Random::RotationUniform() {
    // A uniform point on the 4D unit sphere is a uniform rotation.
    for (;;) {
        Quaternion q{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        float sqr = Quaternion::Dot(q, q);
        if (sqr <= 1.0f && sqr > 1e-4f) {
            float inv = 1.0f / std::sqrt(sqr);
            return {q.x * inv, q.y * inv, q.z * inv, q.w * inv};
        }
    }
}

Random& Random::Global() {
    static Random instance;
    return instance;
}

} // namespace dv
