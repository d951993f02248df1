/*
 * Checks the quaternion operations in three ways: against rotations whose result is known by hand,
 * against the same rotation built by another route, and against degenerate input. Most tests turn
 * a vector and compare where it lands, or compare two rotations, so they pin down the axis
 * conventions as well as the arithmetic. Tables of cases are walked in a loop, and the streamed
 * text names the failing row. Comparisons use tolerances where rounding is expected, and exact
 * equality where a call must land on a given value such as identity or the target.
 */
#include "engine/math/Quaternion.h"

#include "engine/math/Mathf.h"
#include "tests/engine/math/MathExpect.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace dv;
using MathExpect::Finite;
using MathExpect::Near;
using MathExpect::SameRotation;

namespace {

// These are the y and z components of forward after a pitch of -30: it rises by sin 30 and keeps
// cos 30 of its length along z.
const float kSin30 = 0.5f;
const float kCos30 = std::sqrt(3.0f) / 2.0f;

struct KnownRotation {
    const char* what;
    Vector3 euler;
    Vector3 in;
    Vector3 out;
};

// The rows fix the sign of each axis: positive yaw turns forward to right, positive pitch turns
// forward down, positive roll turns right to up. The row with all three at 90 also fixes the
// order: roll takes right to up, pitch takes up to forward, yaw takes forward back to right.
// Another order would end elsewhere.
const KnownRotation kKnownRotations[] = {
    {"yaw 90 turns forward to right", {0, 90, 0}, Vector3::forward(), Vector3::right()},
    {"yaw -90 turns forward to left", {0, -90, 0}, Vector3::forward(), Vector3::left()},
    {"yaw 180 turns forward to back", {0, 180, 0}, Vector3::forward(), Vector3::back()},
    {"pitch 90 turns forward down", {90, 0, 0}, Vector3::forward(), Vector3::down()},
    {"pitch -30 looks up", {-30, 0, 0}, Vector3::forward(), {0, kSin30, kCos30}},
    {"pitch 90 turns up to forward", {90, 0, 0}, Vector3::up(), Vector3::forward()},
    {"roll 90 turns right to up", {0, 0, 90}, Vector3::right(), Vector3::up()},
    {"roll leaves forward alone", {0, 0, 37}, Vector3::forward(), Vector3::forward()},
    {"roll then pitch then yaw brings right back", {90, 90, 90}, Vector3::right(), Vector3::right()},
    {"pitch leaves right alone, yaw then turns it back", {90, 90, 0}, Vector3::right(), Vector3::back()},
};

} // namespace

TEST(Quaternion, EulerRotationsFollowTheAxisConventions) {
    for (const KnownRotation& c : kKnownRotations) {
        Quaternion q = Quaternion::Euler(c.euler);
        EXPECT_TRUE(Near(q * c.in, c.out)) << c.what;
    }
}

TEST(Quaternion, EulerAppliesRollThenPitchThenYaw) {
    // The triples include a pitch of exactly 90, a pitch past 90 and no turn at all, so the order
    // is checked outside the comfortable range too.
    const Vector3 triples[] = {{10, 20, 30},     {-45, 120, 80}, {90, 30, 20},
                               {170, -100, -60}, {0, 0, 0},      {33, 0, 270}};
    const Vector3 vectors[] = {Vector3::forward(), Vector3::right(), Vector3::up(), {0.3f, -0.7f, 2.0f}};
    for (const Vector3& e : triples) {
        Quaternion q = Quaternion::Euler(e.x, e.y, e.z);
        // The rightmost factor acts first, so this product reads as roll about forward, then pitch
        // about right, then yaw about up.
        EXPECT_TRUE(SameRotation(q, Quaternion::AngleAxis(e.y, Vector3::up()) *
                                        Quaternion::AngleAxis(e.x, Vector3::right()) *
                                        Quaternion::AngleAxis(e.z, Vector3::forward())))
            << e;
        // Applying the three turns to a vector one at a time avoids multiplying quaternions here.
        // A product with its factors in the wrong order could agree with an Euler that shares the
        // mistake, but not with this.
        for (const Vector3& v : vectors) {
            Vector3 stepwise = Quaternion::AngleAxis(e.z, Vector3::forward()) * v;
            stepwise = Quaternion::AngleAxis(e.x, Vector3::right()) * stepwise;
            stepwise = Quaternion::AngleAxis(e.y, Vector3::up()) * stepwise;
            EXPECT_TRUE(Near(q * v, stepwise, 1e-5f)) << e << " on " << v;
        }
    }
}

TEST(Quaternion, EulerAnglesReadBackInZeroTo360) {
    struct Case {
        Vector3 in;
        Vector3 expected;
    };
    // Expected angles are wrapped into 0 to 360: -30 reads as 330, 370 as 10 and -720 as 0. At
    // pitch 90 or -90, yaw and roll turn about the same line, so roll reads 0 and yaw takes it
    // over: 30 - 20 = 10 looking down, 30 + 20 = 50 looking up.
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}},
        {{-30, 0, 0}, {330, 0, 0}},
        {{10, 20, 30}, {10, 20, 30}},
        {{10, -20, 30}, {10, 340, 30}},
        {{-10, -20, -30}, {350, 340, 330}},
        {{45, 370, -720}, {45, 10, 0}},
        {{89, 10, 20}, {89, 10, 20}},
        {{-89.5f, 200, 5}, {270.5f, 200, 5}},
        // Gimbal lock: roll folds into yaw.
        {{90, 30, 0}, {90, 30, 0}},
        {{-90, 45, 0}, {270, 45, 0}},
        {{90, 30, 20}, {90, 10, 0}},
        {{-90, 30, 20}, {270, 50, 0}},
    };
    for (const Case& c : cases) {
        Vector3 e = Quaternion::Euler(c.in).EulerAngles();
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(e[i], 0.0f) << c.in << " read " << e;
            EXPECT_LT(e[i], 360.0f) << c.in << " read " << e;
            // Taking the difference around the circle lets a reading of 359.999 match an expected
            // 0; a plain subtraction would see almost 360 degrees of error.
            EXPECT_NEAR(Mathf::DeltaAngle(e[i], c.expected[i]), 0.0f, 2e-3f) << c.in << " read " << e;
        }
    }
}

TEST(Quaternion, EulerAnglesRoundTripToTheSameRotation) {
    // Includes pitches past 90, which read back as another triple for the same orientation, and
    // angles next to the gimbal threshold where the general formula is least precise.
    const Vector3 inputs[] = {{120, 0, 0},
                              {-135, 60, 10},
                              {200, -30, 400},
                              {89.99f, 10, 20},
                              {90.01f, 10, 20},
                              {-89.995f, 70, -40},
                              {90, 0, 90},
                              {-90, -90, -90},
                              {89.9883f, 242.022f, -291.863f},
                              {-89.9997f, 108, -178.3f},
                              {0.001f, 0.001f, 0.001f},
                              {-1e-5f, 359.9999f, 0}};
    // Orientations are compared here, not triples, because one orientation has several. A pitch of
    // 120 with no yaw or roll is the same as pitch 60, yaw 180, roll 180.
    for (const Vector3& in : inputs) {
        Quaternion q = Quaternion::Euler(in);
        Vector3 e = q.EulerAngles();
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(e[i], 0.0f) << in << " read " << e;
            // The strict upper bound matters for tiny negative angles: -1e-5 + 360 rounds to
            // exactly 360 in a float, so wrapping by addition alone would break the range.
            EXPECT_LT(e[i], 360.0f) << in << " read " << e;
        }
        EXPECT_LT(Quaternion::Angle(Quaternion::Euler(e), q), 0.005f) << in << " read " << e;
    }
}

TEST(Quaternion, AllZeroQuaternionIsHandledWithoutNaN) {
    const Quaternion zero(0, 0, 0, 0);
    EXPECT_EQ(zero.Normalized(), Quaternion::identity());
    // A length of 1e-8 counts as zero, so the result is identity and not a unit quaternion blown
    // up from rounding noise.
    EXPECT_EQ(Quaternion(1e-8f, 0, 0, 0).Normalized(), Quaternion::identity());
    EXPECT_EQ(zero.EulerAngles(), Vector3::zero());
    // Rotating by the zero quaternion gives the zero vector, not the input: unlike Normalized, the
    // product does not fall back to identity.
    EXPECT_EQ(zero * Vector3(1, 2, 3), Vector3::zero());

    // The remaining operations have no meaningful answer for a zero quaternion, so only finite
    // components are required of them.
    EXPECT_TRUE(Finite(Quaternion::Inverse(zero)));
    EXPECT_TRUE(Finite(zero * Quaternion::Euler(10, 20, 30)));
    EXPECT_TRUE(Finite(Quaternion::Slerp(zero, Quaternion::Euler(0, 90, 0), 0.5f)));
    EXPECT_TRUE(Finite(Quaternion::Lerp(zero, zero, 0.5f)));
    EXPECT_TRUE(Finite(Quaternion::RotateTowards(zero, Quaternion::Euler(0, 90, 0), 10)));
    EXPECT_TRUE(std::isfinite(Quaternion::Angle(zero, Quaternion::identity())));
    Quaternion z = zero;
    z.Normalize();
    EXPECT_EQ(z, Quaternion::identity());
    // Starting at -1 makes the test fail if ToAngleAxis returns without writing the angle.
    float degrees = -1;
    Vector3 axis;
    zero.ToAngleAxis(degrees, axis);
    EXPECT_EQ(degrees, 0.0f);
    EXPECT_TRUE(Finite(axis));
}

TEST(Quaternion, LookRotationPointsForwardAlongEachAxis) {
    struct Case {
        Vector3 direction;
        Quaternion expected;
    };
    // Up and down are the hard rows: they are parallel to the world up axis, so a cross product
    // with it vanishes and gives no right direction. The expected answer there is a pure pitch,
    // without yaw or roll.
    const Case cases[] = {
        {Vector3::forward(), Quaternion::identity()},    {Vector3::back(), Quaternion::Euler(0, 180, 0)},
        {Vector3::right(), Quaternion::Euler(0, 90, 0)}, {Vector3::left(), Quaternion::Euler(0, -90, 0)},
        {Vector3::up(), Quaternion::Euler(-90, 0, 0)},   {Vector3::down(), Quaternion::Euler(90, 0, 0)},
    };
    for (const Case& c : cases) {
        Quaternion q = Quaternion::LookRotation(c.direction);
        EXPECT_TRUE(SameRotation(q, c.expected)) << "looking along " << c.direction;
        EXPECT_TRUE(Near(q * Vector3::forward(), c.direction)) << c.direction;
        EXPECT_NEAR(Quaternion::Dot(q, q), 1.0f, 1e-5f);
    }
}

TEST(Quaternion, LookRotationOfAGeneralDirectionKeepsTheHorizonLevel) {
    Vector3 dir(1, 1, 1);
    // The factor of 5 checks that the direction need not have unit length.
    Quaternion q = Quaternion::LookRotation(dir * 5);
    EXPECT_TRUE(Near(q * Vector3::forward(), dir.Normalized()));
    EXPECT_NEAR((q * Vector3::right()).y, 0.0f, 1e-6f) << "no roll";
    EXPECT_GT((q * Vector3::up()).y, 0.0f);
    // The yaw is 45 because x equals z, and the pitch is -asin(1 / sqrt 3) = -35.26439, negative
    // because the direction rises. Wrapped, it reads about 324.7356.
    EXPECT_TRUE(Near(q.EulerAngles(), {Mathf::NormalizeAngle360(-35.26439f), 45, 0}, 1e-3f));

    // The second argument says where up should point. It is perpendicular to the view direction
    // here, so it can be met exactly, which takes a roll.
    Quaternion rolled = Quaternion::LookRotation(Vector3::forward(), Vector3::right());
    EXPECT_TRUE(Near(rolled * Vector3::up(), Vector3::right()));
    EXPECT_EQ(Quaternion::LookRotation(Vector3::zero()), Quaternion::identity());
}

TEST(Quaternion, FromToRotationMapsOneDirectionOntoAnother) {
    // The two opposite pairs have no unique turning axis, since their cross product is zero, yet
    // must still give a half turn. The last pair differs only in length and must give no turn.
    const Vector3 pairs[][2] = {{Vector3::forward(), Vector3::right()},
                                {Vector3(1, 2, 3), Vector3(-3, 0.5f, 1)},
                                {Vector3::up(), Vector3::down()},
                                {Vector3::right(), Vector3::left()},
                                {Vector3(0, 0, 2), Vector3(0, 0, 5)}};
    for (const auto& p : pairs) {
        Quaternion q = Quaternion::FromToRotation(p[0], p[1]);
        EXPECT_TRUE(Near(q * p[0].Normalized(), p[1].Normalized())) << p[0] << " -> " << p[1];
        // Mapping one direction onto the other is not enough, as extra spin about the target would
        // also pass. Equal angles prove that it is the shortest turn.
        EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), q), Vector3::Angle(p[0], p[1]), 1e-3f);
    }
    EXPECT_EQ(Quaternion::FromToRotation(Vector3::zero(), Vector3::up()), Quaternion::identity());
}

TEST(Quaternion, ComposesRightToLeftAndInverts) {
    Quaternion a = Quaternion::Euler(10, 20, 30);
    Quaternion b = Quaternion::Euler(-40, 150, 5);
    Vector3 v(1, -2, 0.5f);
    EXPECT_TRUE(Near((a * b) * v, a * (b * v)));
    EXPECT_TRUE(SameRotation(a * Quaternion::Inverse(a), Quaternion::identity()));
    EXPECT_TRUE(Near(Quaternion::Inverse(a) * (a * v), v));
    // A non-unit quaternion still inverts exactly.
    Quaternion scaled(a.x * 2, a.y * 2, a.z * 2, a.w * 2);
    // Doubling the components makes the squared length 4. The conjugate alone would leave four
    // times identity, so the inverse has to divide by that squared length.
    EXPECT_TRUE(SameRotation(scaled * Quaternion::Inverse(scaled), Quaternion::identity()));
}

TEST(Quaternion, AngleAxisRoundTripsAndAngleIsPreciseForSmallTurns) {
    // The axis has length sqrt 2 on purpose: AngleAxis must normalize it, and ToAngleAxis must
    // give back the unit axis.
    Quaternion q = Quaternion::AngleAxis(75, Vector3(1, 1, 0));
    float degrees = 0;
    Vector3 axis;
    q.ToAngleAxis(degrees, axis);
    EXPECT_NEAR(degrees, 75.0f, 1e-4f);
    EXPECT_TRUE(Near(axis, Vector3(1, 1, 0).Normalized()));
    EXPECT_EQ(Quaternion::AngleAxis(30, Vector3::zero()), Quaternion::identity());

    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), Quaternion::Euler(0, 90, 0)), 90.0f, 1e-4f);
    // Reading the angle from the arc cosine of the dot product would fail here: the cosine of half
    // of 0.01 degrees is about 1 - 4e-9, which a float rounds to 1, giving an angle of 0.
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), Quaternion::Euler(0, 0.01f, 0)), 0.01f, 1e-5f);
    // Negating all four components gives the same rotation, so the angle between the two must be
    // exactly 0, not 360.
    Quaternion negated(-q.x, -q.y, -q.z, -q.w);
    EXPECT_EQ(Quaternion::Angle(q, negated), 0.0f);
    EXPECT_TRUE(Quaternion::Approximately(q, negated));
    EXPECT_FALSE(Quaternion::Approximately(q, Quaternion::identity()));
}

TEST(Quaternion, SlerpHitsEndpointsAndMidpointAlongTheShortArc) {
    Quaternion a = Quaternion::identity();
    Quaternion b = Quaternion::Euler(0, 90, 0);
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 0), a));
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 1), b));
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 0.5f), Quaternion::Euler(0, 45, 0)));
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 3), b)) << "t is clamped";
    // Without clamping, t = 2 carries on past b by the same arc again, from 90 to 180 degrees.
    EXPECT_TRUE(SameRotation(Quaternion::SlerpUnclamped(a, b, 2), Quaternion::Euler(0, 180, 0)));

    // The flipped copy is the same rotation but has a negative dot product with a. Slerp without a
    // sign correction would go the long way round and put the midpoint at yaw -135 instead of 45.
    Quaternion flippedB(-b.x, -b.y, -b.z, -b.w);
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, flippedB, 0.5f), Quaternion::Euler(0, 45, 0)));
    EXPECT_TRUE(SameRotation(Quaternion::Lerp(a, flippedB, 0.5f), Quaternion::Euler(0, 45, 0)));

    // For nearly equal rotations the sine that slerp weights are divided by is close to zero, so
    // this covers the short arc where precision suffers.
    Quaternion near = Quaternion::Euler(0, 0.5f, 0);
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, near, 0.5f), Quaternion::Euler(0, 0.25f, 0)));
}

TEST(Quaternion, RotateTowardsStepsByTheLimitAndNeverOvershoots) {
    Quaternion from = Quaternion::Euler(0, 0, 0);
    Quaternion to = Quaternion::Euler(0, 100, 0);
    EXPECT_NEAR(Quaternion::Angle(from, Quaternion::RotateTowards(from, to, 30)), 30.0f, 1e-3f);
    // A limit larger than the remaining 100 degrees must give the target itself, hence exact
    // equality.
    EXPECT_EQ(Quaternion::RotateTowards(from, to, 100.5f), to);

    Quaternion current = from;
    float previousRemaining = Quaternion::Angle(current, to);
    // Fourteen steps of 7 reach 98 degrees, the fifteenth covers the last 2, and the other five
    // must stay on the target.
    for (int step = 0; step < 20; ++step) {
        current = Quaternion::RotateTowards(current, to, 7);
        float remaining = Quaternion::Angle(current, to);
        EXPECT_LE(remaining, previousRemaining + 1e-4f) << "step " << step;
        // A full fifteenth step would reach 105 degrees and break this bound.
        EXPECT_LE(Quaternion::Angle(from, current), 100.0f + 1e-3f)
            << "went past the target at step " << step;
        previousRemaining = remaining;
    }
    EXPECT_EQ(current, to);
}
