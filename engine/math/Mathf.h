// Scalar helpers shared by the whole engine: clamping, interpolation, angle wrapping and rounding.
// Angles are in degrees. Everything is total: no helper divides by zero or returns NaN for finite input.
#pragma once

#include <climits>
#include <cmath>

namespace dv::Mathf {

inline constexpr float PI = 3.14159265358979323846f;
inline constexpr float Deg2Rad = PI / 180.0f;
inline constexpr float Rad2Deg = 180.0f / PI;
inline constexpr float Epsilon = 1e-6f; ///< tolerance for "equal enough" floats near 1

inline constexpr float Clamp(float value, float lo, float hi) {
    return value < lo ? lo : (value > hi ? hi : value);
}
inline constexpr int Clamp(int value, int lo, int hi) {
    return value < lo ? lo : (value > hi ? hi : value);
}
inline constexpr float Clamp01(float value) {
    return Clamp(value, 0.0f, 1.0f);
}

inline constexpr float LerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}
inline constexpr float Lerp(float a, float b, float t) {
    return LerpUnclamped(a, b, Clamp01(t));
}

/// Where value lies between a and b, clamped to 0..1; 0 when a == b.
inline constexpr float InverseLerp(float a, float b, float value) {
    return a != b ? Clamp01((value - a) / (b - a)) : 0.0f;
}

/// 1 for zero and positive values, -1 otherwise.
inline constexpr float Sign(float f) {
    return f >= 0.0f ? 1.0f : -1.0f;
}

/// Steps current toward target by at most maxDelta, never past it.
inline float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
}

/// Wraps t into [0, length); length must be positive.
inline float Repeat(float t, float length) {
    if (!(length > 0.0f)) return 0.0f;
    float r = t - std::floor(t / length) * length;
    // Rounding can land exactly on length for tiny negative t.
    if (r >= length || r < 0.0f) r = 0.0f;
    return r;
}

/// Goes 0 -> length -> 0 as t grows.
inline float PingPong(float t, float length) {
    t = Repeat(t, length * 2.0f);
    return length - std::fabs(t - length);
}

inline float NormalizeAngle360(float degrees) {
    float r = Repeat(degrees, 360.0f);
    return r == 0.0f ? 0.0f : r; // no -0 in logs
}

inline float NormalizeAngle180(float degrees) {
    float r = NormalizeAngle360(degrees);
    return r > 180.0f ? r - 360.0f : r;
}

/// Shortest signed turn from current to target, in (-180, 180].
inline float DeltaAngle(float current, float target) {
    float d = Repeat(target - current, 360.0f);
    return d > 180.0f ? d - 360.0f : d;
}

/// Lerp that takes the short way round; t clamped to 0..1.
inline float LerpAngle(float a, float b, float t) {
    return a + DeltaAngle(a, b) * Clamp01(t);
}

/// MoveTowards for angles: turns the short way and lands exactly on target.
inline float MoveTowardsAngle(float current, float target, float maxDelta) {
    float delta = DeltaAngle(current, target);
    if (-maxDelta < delta && delta < maxDelta) return target;
    return MoveTowards(current, current + delta, maxDelta);
}

/// Relative comparison with an absolute floor, for values that went through some arithmetic.
inline bool Approximately(float a, float b) {
    float scale = std::fmax(std::fabs(a), std::fabs(b));
    return std::fabs(b - a) <= std::fmax(Epsilon * scale, Epsilon * 8.0f);
}

/// Nearest integer as a float; halves go to the even neighbour (banker's rounding), independent of
/// the FPU rounding mode.
inline float Round(float f) {
    if (!std::isfinite(f)) return f;
    float lower = std::floor(f);
    float diff = f - lower;
    if (diff < 0.5f) return lower;
    if (diff > 0.5f) return lower + 1.0f;
    return std::fmod(lower, 2.0f) == 0.0f ? lower : lower + 1.0f;
}

namespace Detail {
/// float -> int that saturates instead of overflowing; NaN gives 0.
inline int SaturateToInt(float f) {
    if (std::isnan(f)) return 0;
    if (f >= 2147483648.0f) return INT_MAX;
    if (f < -2147483648.0f) return INT_MIN;
    return static_cast<int>(f);
}
} // namespace Detail

inline int RoundToInt(float f) {
    return Detail::SaturateToInt(Round(f));
}
inline int FloorToInt(float f) {
    return Detail::SaturateToInt(std::floor(f));
}
inline int CeilToInt(float f) {
    return Detail::SaturateToInt(std::ceil(f));
}

/// Hermite ease between from and to; t clamped to 0..1.
inline constexpr float SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    t = t * t * (3.0f - 2.0f * t);
    return from + (to - from) * t;
}

} // namespace dv::Mathf
