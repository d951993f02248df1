/*
 * Checks the scalar helpers for rounding, angles, interpolation and wrapping, chiefly at the edges
 * where plain arithmetic goes wrong. Many tests run a table of inputs and expected results. The
 * angle helpers agree on one convention: a signed turn lies above -180 and up to 180 inclusive, so
 * a half turn is positive. Comparisons are exact where a result must land on its target and
 * approximate where rounding is expected.
 */
#include "engine/math/Mathf.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

using namespace dv;

TEST(Mathf, RoundsHalvesToTheEvenNeighbour) {
    struct Case {
        float in;
        float out;
    };
    // The last entry guards large values. At 1e7 neighbouring floats are 1 apart, so rounding by
    // adding 0.5 and flooring could move a number that is already whole.
    const Case cases[] = {{0.5f, 0},   {1.5f, 2},   {2.5f, 2},  {-0.5f, 0}, {-1.5f, -2},
                          {-2.5f, -2}, {3.5f, 4},   {0.49f, 0}, {0.51f, 1}, {-0.51f, -1},
                          {3.7f, 4},   {-3.7f, -4}, {0, 0},     {7.0f, 7},  {1e7f + 1, 1e7f + 1}};
    for (const Case& c : cases) {
        EXPECT_EQ(Mathf::Round(c.in), c.out) << c.in;
        EXPECT_EQ(Mathf::RoundToInt(c.in), static_cast<int>(c.out)) << c.in;
    }
}

TEST(Mathf, FloatToIntConversionsSaturateInsteadOfOverflowing) {
    EXPECT_EQ(Mathf::FloorToInt(-1.5f), -2);
    EXPECT_EQ(Mathf::CeilToInt(-1.5f), -1);
    EXPECT_EQ(Mathf::FloorToInt(2.0f), 2);
    EXPECT_EQ(Mathf::CeilToInt(2.0001f), 3);
    // Casting an out-of-range float to int is undefined in C++, so the helpers must clamp first.
    // NaN has no nearest limit and gives 0.
    EXPECT_EQ(Mathf::RoundToInt(1e20f), INT_MAX);
    EXPECT_EQ(Mathf::FloorToInt(-1e20f), INT_MIN);
    EXPECT_EQ(Mathf::CeilToInt(std::numeric_limits<float>::infinity()), INT_MAX);
    EXPECT_EQ(Mathf::RoundToInt(std::nanf("")), 0);
}

TEST(Mathf, DeltaAngleIsTheShortestSignedTurn) {
    struct Case {
        float current, target, delta;
    };
    // Turns past half way go round the other side: 0 to 190 is 190 - 360 = -170. Exact half turns
    // give +180 in both directions.
    const Case cases[] = {{350, 10, 20},  {10, 350, -20}, {0, 180, 180}, {180, 0, 180},    {0, -180, 180},
                          {0, 190, -170}, {90, 90, 0},    {720, 10, 10}, {-720, -10, -10}, {0, 540, 180},
                          {-90, 90, 180}, {45, -45, -90}, {359, 1, 2}};
    for (const Case& c : cases) {
        float d = Mathf::DeltaAngle(c.current, c.target);
        EXPECT_NEAR(d, c.delta, 1e-4f) << c.current << " -> " << c.target;
        EXPECT_GT(d, -180.0f);
        EXPECT_LE(d, 180.0f);
    }
}

TEST(Mathf, NormalizedAnglesStayInsideTheirHalfOpenRanges) {
    struct Case {
        float in, to360, to180;
    };
    // -1e-7 is the trap: adding 360 rounds to exactly 360 in float, which lies outside the range,
    // so the result must become 0.
    const Case cases[] = {{-30, 330, -30}, {360, 0, 0},      {-360, 0, 0},           {720.5f, 0.5f, 0.5f},
                          {180, 180, 180}, {-180, 180, 180}, {190, 190, -170},       {270, 270, -90},
                          {0, 0, 0},       {-1e-7f, 0, 0},   {359.5f, 359.5f, -0.5f}};
    for (const Case& c : cases) {
        float a = Mathf::NormalizeAngle360(c.in);
        float b = Mathf::NormalizeAngle180(c.in);
        EXPECT_NEAR(a, c.to360, 1e-4f) << c.in;
        EXPECT_NEAR(b, c.to180, 1e-4f) << c.in;
        EXPECT_GE(a, 0.0f);
        EXPECT_LT(a, 360.0f);
        EXPECT_GT(b, -180.0f);
        EXPECT_LE(b, 180.0f);
        // Needs its own check, because -0 equals 0 in the comparisons above.
        EXPECT_FALSE(std::signbit(a)) << "no -0 for " << c.in;
    }
}

TEST(Mathf, AngleInterpolationTakesTheShortWayAndLandsOnTarget) {
    EXPECT_NEAR(Mathf::NormalizeAngle360(Mathf::LerpAngle(350, 10, 0.5f)), 0.0f, 1e-4f);
    // The short way from 10 to 350 is -20, and a quarter of it is -5, giving 5.
    EXPECT_NEAR(Mathf::LerpAngle(10, 350, 0.25f), 5.0f, 1e-4f);
    // The result is not wrapped: the full turn gives 10 - 20 = -10, not 350.
    EXPECT_FLOAT_EQ(Mathf::LerpAngle(10, 350, 2.0f), -10.0f); // t clamped
    EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(350, 10, 5), 355.0f);
    // The step of 30 exceeds the remaining 20, so the target itself comes back: 10, not 370.
    EXPECT_EQ(Mathf::MoveTowardsAngle(350, 10, 30), 10.0f);
    EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(10, 350, 5), 5.0f);
}

TEST(Mathf, InterpolationClampsWhereDocumented) {
    EXPECT_EQ(Mathf::Lerp(2, 4, 1.5f), 4.0f);
    EXPECT_EQ(Mathf::Lerp(2, 4, -1.0f), 2.0f);
    EXPECT_EQ(Mathf::LerpUnclamped(2, 4, 1.5f), 5.0f);
    EXPECT_EQ(Mathf::InverseLerp(2, 4, 3), 0.5f);
    EXPECT_EQ(Mathf::InverseLerp(2, 4, 10), 1.0f);
    // A range of zero width would divide by zero, and gives 0 instead.
    EXPECT_EQ(Mathf::InverseLerp(3, 3, 3), 0.0f);
    EXPECT_EQ(Mathf::SmoothStep(0, 10, 0.5f), 5.0f);
    EXPECT_EQ(Mathf::SmoothStep(0, 10, 2.0f), 10.0f);
    EXPECT_FLOAT_EQ(Mathf::SmoothStep(0, 1, 0.25f), 0.15625f);
}

TEST(Mathf, MoveTowardsNeverOvershoots) {
    EXPECT_EQ(Mathf::MoveTowards(0, 10, 3), 3.0f);
    EXPECT_EQ(Mathf::MoveTowards(0, 10, 30), 10.0f);
    // The step is a positive distance, and the target decides the direction.
    EXPECT_EQ(Mathf::MoveTowards(0, -10, 3), -3.0f);
    EXPECT_EQ(Mathf::MoveTowards(5, 5, 1), 5.0f);
}

TEST(Mathf, RepeatAndPingPongWrapNegativeAndLargeInputs) {
    EXPECT_FLOAT_EQ(Mathf::Repeat(7.5f, 3), 1.5f);
    // A negative input wraps up into the range, -0.5 + 3 = 2.5, where fmod would keep it negative.
    EXPECT_FLOAT_EQ(Mathf::Repeat(-0.5f, 3), 2.5f);
    EXPECT_EQ(Mathf::Repeat(3, 3), 0.0f);
    EXPECT_EQ(Mathf::Repeat(1, 0), 0.0f); // no division by zero
    EXPECT_FLOAT_EQ(Mathf::PingPong(0.5f, 2), 0.5f);
    EXPECT_FLOAT_EQ(Mathf::PingPong(3, 2), 1.0f);
    EXPECT_FLOAT_EQ(Mathf::PingPong(4, 2), 0.0f);
    // One full cycle is 4 long, so -1 is the same as 3, which is on the way back: 4 - 3 = 1.
    EXPECT_FLOAT_EQ(Mathf::PingPong(-1, 2), 1.0f);
}

TEST(Mathf, ClampSignAndApproximatelyHandleTheirEdges) {
    EXPECT_EQ(Mathf::Clamp(5, 0, 3), 3);
    EXPECT_EQ(Mathf::Clamp(-5, 0, 3), 0);
    EXPECT_EQ(Mathf::Clamp(0.5f, 0.0f, 1.0f), 0.5f);
    EXPECT_EQ(Mathf::Clamp01(1.5f), 1.0f);
    // Zero counts as positive, so Sign does not return 0 here.
    EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-0.1f), -1.0f);
    EXPECT_TRUE(Mathf::Approximately(0.1f + 0.2f, 0.3f));
    // The tolerance grows with the values: 0.5 is tiny beside 1e6, while 0.001 beside 1 is already
    // too much.
    EXPECT_TRUE(Mathf::Approximately(1e6f, 1e6f + 0.5f));
    EXPECT_FALSE(Mathf::Approximately(1.0f, 1.001f));
    EXPECT_FALSE(Mathf::Approximately(0.0f, 1e-4f));
}
