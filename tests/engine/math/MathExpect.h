// Approximate comparisons for math tests that print both values on failure.
#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

#include <gtest/gtest.h>

#include <cmath>

namespace MathExpect {

// Returns an AssertionResult instead of a bool, so that EXPECT_TRUE prints the message with both
// vectors. Callers pass a larger eps where big coordinates or chained products lose precision.
inline ::testing::AssertionResult Near(const dv::Vector3& actual, const dv::Vector3& expected,
                                       float eps = 1e-5f) {
    if (dv::Vector3::Approximately(actual, expected, eps)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual << " is not within " << eps << " of " << expected;
}

/// Same rotation: q and -q are equal.
inline ::testing::AssertionResult SameRotation(const dv::Quaternion& actual, const dv::Quaternion& expected,
                                               float eps = 1e-5f) {
    // The sign rule is not applied here but left to Quaternion::Approximately, so a change there
    // changes what these tests accept.
    if (dv::Quaternion::Approximately(actual, expected, eps)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual << " is not the rotation " << expected;
}

// A single NaN or infinite component makes the whole vector fail.
inline bool Finite(const dv::Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
inline bool Finite(const dv::Quaternion& q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

} // namespace MathExpect
