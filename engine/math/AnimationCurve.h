// Designer-authored 1D curve (movement speed over time, head bob...): keys with tangents joined by
// cubic Hermite segments. Outside the keys the curve holds the first or last value.
#pragma once

#include <utility>
#include <vector>

namespace dv {

struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;  ///< slope (value per unit time) arriving at the key
    float outTangent = 0.0f; ///< slope leaving the key; an infinite tangent holds the value (a step)
};

class AnimationCurve {
public:
    std::vector<Keyframe> keys; ///< sorted by time; AddKey and SortKeys keep it so

    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> keyframes) : keys(std::move(keyframes)) { SortKeys(); }

    /// 0 with no keys, the key's value with one, clamped to the first/last value outside the keys.
    float Evaluate(float t) const;

    /// Inserts keeping the keys sorted; returns its index.
    int AddKey(const Keyframe& key);
    int AddKey(float time, float value) { return AddKey(Keyframe{time, value, 0.0f, 0.0f}); }
    /// Stable sort by time, for keys filled in directly (e.g. by a loader).
    void SortKeys();

    int Length() const { return static_cast<int>(keys.size()); }

    /// Straight line from (t0, v0) to (t1, v1); a zero-length span gives a flat step.
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    /// Flat at v between t0 and t1 (and, being clamped, everywhere).
    static AnimationCurve Constant(float t0, float t1, float v);
};

} // namespace dv
