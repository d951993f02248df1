/*
 * Checks the vector types for their axis conventions, their handling of zero and near-zero
 * lengths, and their component arithmetic. Exact equality is used where the result should be
 * representable or is returned for a special case, and a tolerance where a division or square root
 * may round. Many cases use 3-4-5 triangles so that lengths come out whole.
 */
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

#include "tests/engine/math/MathExpect.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace dv;
using MathExpect::Near;

TEST(Vector3, CrossProductFollowsTheUpForwardRightAxes) {
    // LookRotation and the quaternion conventions rely on exactly these three identities.
    EXPECT_EQ(Vector3::Cross(Vector3::up(), Vector3::forward()), Vector3::right());
    EXPECT_EQ(Vector3::Cross(Vector3::forward(), Vector3::right()), Vector3::up());
    EXPECT_EQ(Vector3::Cross(Vector3::right(), Vector3::up()), Vector3::forward());
    // Parallel vectors span no plane, so their cross product is exactly zero.
    EXPECT_EQ(Vector3::Cross(Vector3::up(), Vector3::up()), Vector3::zero());
}

TEST(Vector3, NormalizingATinyVectorGivesZero) {
    EXPECT_TRUE(Near(Vector3(3, 4, 0).Normalized(), {0.6f, 0.8f, 0}));
    // A length of 1e-6 is below the cutoff, so the result is zero rather than a unit vector along
    // x.
    EXPECT_EQ(Vector3(1e-6f, 0, 0).Normalized(), Vector3::zero());
    EXPECT_EQ(Vector3::zero().Normalized(), Vector3::zero());
    Vector3 v(0, 0, -5);
    v.Normalize();
    EXPECT_EQ(v, Vector3::back());
}

TEST(Vector3, AnglesAreInDegreesAndSignedByTheAxis) {
    EXPECT_FLOAT_EQ(Vector3::Angle(Vector3::forward(), Vector3::right()), 90.0f);
    EXPECT_FLOAT_EQ(Vector3::Angle(Vector3::forward(), Vector3::back()), 180.0f);
    // Rounding can push the cosine of parallel vectors just above 1, where an arc cosine gives
    // NaN; the result must be exactly 0 instead.
    EXPECT_EQ(Vector3::Angle(Vector3::forward(), Vector3::forward() * 3), 0.0f);
    // A zero vector has no direction, so its angle to anything is defined as 0 rather than a
    // division by zero.
    EXPECT_EQ(Vector3::Angle(Vector3::zero(), Vector3::right()), 0.0f);
    // Turning forward toward right is a positive turn about up, as a positive yaw is.
    EXPECT_FLOAT_EQ(Vector3::SignedAngle(Vector3::forward(), Vector3::right(), Vector3::up()), 90.0f);
    EXPECT_FLOAT_EQ(Vector3::SignedAngle(Vector3::forward(), Vector3::left(), Vector3::up()), -90.0f);
}

TEST(Vector3, MoveTowardsLandsExactlyOnTheTarget) {
    Vector3 target(3, 0, 4);
    // The target is 5 away, so a step of 1 covers a fifth of each component.
    EXPECT_TRUE(Near(Vector3::MoveTowards(Vector3::zero(), target, 1), {0.6f, 0, 0.8f}));
    EXPECT_EQ(Vector3::MoveTowards(Vector3::zero(), target, 5), target);
    EXPECT_EQ(Vector3::MoveTowards(Vector3::zero(), target, 100), target);
    // With no distance left there is nothing to divide by, and the target must come back
    // unchanged.
    EXPECT_EQ(Vector3::MoveTowards(target, target, 1), target);
    EXPECT_TRUE(Near(Vector3::MoveTowards(Vector3::zero(), target, -5), -target))
        << "negative delta backs away";
}

TEST(Vector3, ProjectionsHandleAZeroNormal) {
    Vector3 v(1, 2, 3);
    // The normal has length 2, so the dot product of 4 must be divided by the squared length, also
    // 4, leaving one times the normal.
    EXPECT_EQ(Vector3::Project(v, Vector3::up() * 2), Vector3(0, 2, 0));
    EXPECT_EQ(Vector3::ProjectOnPlane(v, Vector3::up()), Vector3(1, 0, 3));
    EXPECT_EQ(Vector3::Project(v, Vector3::zero()), Vector3::zero());
    // Nothing can be removed along a zero normal, so the vector passes through whole.
    EXPECT_EQ(Vector3::ProjectOnPlane(v, Vector3::zero()), v);
}

TEST(Vector3, ComponentHelpersWorkPerAxis) {
    Vector3 a(1, -2, 3);
    Vector3 b(-4, 5, 3);
    EXPECT_EQ(Vector3::Scale(a, b), Vector3(-4, -10, 9));
    EXPECT_EQ(Vector3::Min(a, b), Vector3(-4, -2, 3));
    EXPECT_EQ(Vector3::Max(a, b), Vector3(1, 5, 3));
    // The dot product with up is -1, so subtracting twice that along up turns y from -1 to 1.
    EXPECT_EQ(Vector3::Reflect(Vector3(1, -1, 0), Vector3::up()), Vector3(1, 1, 0));
    EXPECT_TRUE(Near(Vector3::ClampMagnitude(Vector3(0, 10, 0), 2), {0, 2, 0}));
    EXPECT_EQ(Vector3::ClampMagnitude(a, 100), a);
    // Lerp clamps t = 2 to 1 and ends at b, while LerpUnclamped below goes on past its end.
    EXPECT_EQ(Vector3::Lerp(a, b, 2), b);
    EXPECT_EQ(Vector3::LerpUnclamped(Vector3::zero(), Vector3::one(), 2), Vector3(2, 2, 2));
    EXPECT_FLOAT_EQ(Vector3::Distance(Vector3::zero(), Vector3(0, 3, 4)), 5.0f);
    EXPECT_EQ(2.0f * a, a * 2.0f);
    EXPECT_EQ(a[0], 1.0f);
    EXPECT_EQ(a[2], 3.0f);
}

TEST(Vector3, PrintsAsParenthesisedComponents) {
    std::ostringstream out;
    out << Vector3(1, 2.5f, -3);
    EXPECT_EQ(out.str(), "(1, 2.5, -3)");
}

TEST(Vector2, PerpendicularAndSignedAngleTurnCounterClockwise) {
    // A quarter turn counter-clockwise takes right to up, matching the positive sign SignedAngle
    // gives for the same turn.
    EXPECT_EQ(Vector2::Perpendicular(Vector2::right()), Vector2::up());
    EXPECT_FLOAT_EQ(Vector2::SignedAngle(Vector2::right(), Vector2::up()), 90.0f);
    EXPECT_FLOAT_EQ(Vector2::SignedAngle(Vector2::up(), Vector2::right()), -90.0f);
    EXPECT_FLOAT_EQ(Vector2::Angle(Vector2::right(), Vector2::left()), 180.0f);
    EXPECT_EQ(Vector2::Angle(Vector2::zero(), Vector2::up()), 0.0f);
}

TEST(Vector2, ConvertsToAndFromVector3) {
    // Going down to two components drops z, and coming back fills it with 0, so a round trip loses
    // depth.
    EXPECT_EQ(Vector2(Vector3(1, 2, 3)), Vector2(1, 2));
    EXPECT_EQ(ToVector3(Vector2(1, 2)), Vector3(1, 2, 0));
    EXPECT_EQ(Vector2(3e-6f, 0).Normalized(), Vector2::zero());
    EXPECT_EQ(Vector2::MoveTowards(Vector2::zero(), Vector2(0, 2), 5), Vector2(0, 2));
}

TEST(Vector4, SupportsDotLerpAndHomogeneousConstruction) {
    Vector4 p(Vector3(1, 2, 3), 1);
    EXPECT_EQ(p.w, 1.0f);
    EXPECT_EQ(p.XYZ(), Vector3(1, 2, 3));
    // The fourth component counts in the dot product: 1 + 2 + 3 + 1 = 7.
    EXPECT_EQ(Vector4::Dot(p, Vector4(1, 1, 1, 1)), 7.0f);
    EXPECT_EQ(Vector4::Lerp(Vector4::zero(), Vector4(2, 4, 6, 8), 0.5f), Vector4(1, 2, 3, 4));
    // As with the three-component Lerp, t is clamped, so 3 gives the end value.
    EXPECT_EQ(Vector4::Lerp(Vector4::zero(), Vector4::one(), 3), Vector4::one());
    EXPECT_EQ(p[3], 1.0f);
}
