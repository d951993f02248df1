/*
 * Samples and builds keyframe curves. Evaluate finds the segment around t by binary search, so it
 * depends on the time order that AddKey preserves and SortKeys restores. The factories fill the
 * keys directly and then sort.
 */
#include "engine/math/AnimationCurve.h"

#include <algorithm>
#include <cmath>

namespace dv {

float AnimationCurve::Evaluate(float t) const {
    if (keys.empty()) return 0.0f;
    // The negated comparison also sends a NaN t to the first value.
    if (keys.size() == 1 || !(t > keys.front().time)) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;

    // First key strictly after t; the loops above guarantee it is not the first one.
    auto next = std::upper_bound(keys.begin(), keys.end(), t,
                                 [](float time, const Keyframe& k) { return time < k.time; });
    const Keyframe& k0 = *(next - 1);
    const Keyframe& k1 = *next;
    float dt = k1.time - k0.time;
    if (!(dt > 0.0f)) return k1.value;
    // Holds k0's value up to the next key; an infinite tangent would otherwise turn the sum below
    // into infinity or NaN.
    if (!std::isfinite(k0.outTangent) || !std::isfinite(k1.inTangent)) return k0.value;

    float s = (t - k0.time) / dt;
    float s2 = s * s;
    float s3 = s2 * s;
    // Tangents are slopes per unit time while s runs 0..1, so they are scaled by dt. Keys (0, 0)
    // and (2, 10) with flat tangents at t = 0.5 give s = 0.25, h01 = 0.15625 and the result
    // 1.5625.
    float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    float h10 = s3 - 2.0f * s2 + s;
    float h01 = -2.0f * s3 + 3.0f * s2;
    float h11 = s3 - s2;
    return h00 * k0.value + h10 * dt * k0.outTangent + h01 * k1.value + h11 * dt * k1.inTangent;
}

int AnimationCurve::AddKey(const Keyframe& key) {
    // A key with an equal time goes after the existing ones.
    auto at = std::upper_bound(keys.begin(), keys.end(), key.time,
                               [](float time, const Keyframe& k) { return time < k.time; });
    at = keys.insert(at, key);
    return static_cast<int>(at - keys.begin());
}

void AnimationCurve::SortKeys() {
    std::stable_sort(keys.begin(), keys.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
    AnimationCurve curve;
    curve.keys = {Keyframe{t0, v0, 0.0f, slope}, Keyframe{t1, v1, slope, 0.0f}};
    curve.SortKeys();
    return curve;
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float v) {
    AnimationCurve curve;
    curve.keys = {Keyframe{t0, v, 0.0f, 0.0f}, Keyframe{t1, v, 0.0f, 0.0f}};
    curve.SortKeys();
    return curve;
}

} // namespace dv
