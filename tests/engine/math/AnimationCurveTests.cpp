/*
 * Checks how a curve turns a time into a value from sorted keys, each holding a time, a value, and
 * the slopes arriving at and leaving it. Between two keys the value follows a cubic shaped by
 * those slopes, and outside the keys it holds the nearest end value. The edge cases are curves
 * with no key or one key, infinite slopes and keys that share a time.
 */
#include "engine/math/AnimationCurve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace dv;

TEST(AnimationCurve, EmptyAndSingleKeyCurvesAreConstant) {
    AnimationCurve empty;
    EXPECT_EQ(empty.Evaluate(0.5f), 0.0f);
    AnimationCurve single({Keyframe{2, 7, 1, 1}});
    for (float t : {-100.0f, 2.0f, 3.0f, 100.0f})
        EXPECT_EQ(single.Evaluate(t), 7.0f) << t;
}

TEST(AnimationCurve, LinearCurveHitsKeysInterpolatesAndClampsOutside) {
    AnimationCurve c = AnimationCurve::Linear(1, 10, 3, 20);
    struct Case {
        float t, value;
    };
    const Case cases[] = {{1, 10}, {3, 20}, {2, 15}, {1.5f, 12.5f}, {0, 10}, {-50, 10}, {4, 20}, {1e9f, 20}};
    for (const Case& k : cases)
        EXPECT_NEAR(c.Evaluate(k.t), k.value, 1e-4f) << "t=" << k.t;
}

TEST(AnimationCurve, FlatTangentsEaseInAndOut) {
    AnimationCurve c({Keyframe{0, 0, 0, 0}, Keyframe{1, 1, 0, 0}});
    EXPECT_FLOAT_EQ(c.Evaluate(0.5f), 0.5f);
    // With flat ends the curve is 3t² - 2t³, so t = 0.25 gives 0.1875 - 0.03125 = 0.15625.
    EXPECT_FLOAT_EQ(c.Evaluate(0.25f), 0.15625f);
    EXPECT_LT(c.Evaluate(0.01f), 0.001f) << "starts flat";
}

TEST(AnimationCurve, TangentsSetTheSlopeAtEachKeyAcrossSegments) {
    // Value 0 at both ends of the first segment, leaving with slope 4: the curve must rise first.
    AnimationCurve c({Keyframe{0, 0, 0, 4}, Keyframe{2, 0, -1, 3}, Keyframe{3, 5, 0, 0}});
    const float h = 1e-3f;
    EXPECT_NEAR((c.Evaluate(h) - c.Evaluate(0)) / h, 4.0f, 0.02f);
    // Measured backwards from the key at 2, so it sees the arriving slope -1. The next line
    // measures forwards and sees the leaving slope 3.
    EXPECT_NEAR((c.Evaluate(2) - c.Evaluate(2 - h)) / h, -1.0f, 0.02f);
    EXPECT_NEAR((c.Evaluate(2 + h) - c.Evaluate(2)) / h, 3.0f, 0.05f);
    EXPECT_GT(c.Evaluate(0.5f), 0.0f);
    EXPECT_EQ(c.Evaluate(2), 0.0f);
    EXPECT_EQ(c.Evaluate(3), 5.0f);
}

TEST(AnimationCurve, InfiniteTangentHoldsTheValueAsAStep) {
    const float inf = std::numeric_limits<float>::infinity();
    // The step lasts right up to the second key: 0.99 still gives 1, and exactly 1.0 gives 5.
    AnimationCurve c({Keyframe{0, 1, 0, inf}, Keyframe{1, 5, inf, 0}});
    EXPECT_EQ(c.Evaluate(0.99f), 1.0f);
    EXPECT_EQ(c.Evaluate(1.0f), 5.0f);
}

TEST(AnimationCurve, KeysAreKeptSortedAndDuplicateTimesGiveNoNaN) {
    AnimationCurve c({Keyframe{2, 20}, Keyframe{0, 0}});
    EXPECT_EQ(c.keys.front().time, 0.0f);
    // AddKey returns the index where the key lands: 1 falls between 0 and 2, and -1 goes to the
    // front.
    EXPECT_EQ(c.AddKey(1, 5), 1);
    EXPECT_EQ(c.AddKey(-1, 3), 0);
    EXPECT_EQ(c.Length(), 4);
    EXPECT_EQ(c.Evaluate(1), 5.0f);

    // The twins form a segment of zero length, where dividing by its duration would give NaN. Past
    // them, the later twin's 8 starts the next segment.
    AnimationCurve twin({Keyframe{1, 2}, Keyframe{1, 8}, Keyframe{2, 8}});
    EXPECT_FALSE(std::isnan(twin.Evaluate(1.0f)));
    EXPECT_FLOAT_EQ(twin.Evaluate(1.5f), 8.0f);
}

TEST(AnimationCurve, ConstantCurveIsFlatEverywhere) {
    AnimationCurve c = AnimationCurve::Constant(0, 1, 3.5f);
    for (float t : {-1.0f, 0.0f, 0.3f, 1.0f, 9.0f})
        EXPECT_EQ(c.Evaluate(t), 3.5f) << t;
}
