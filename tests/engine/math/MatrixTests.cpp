/*
 * Checks 4x4 matrices built from position, rotation and scale, then the projections and views made
 * for a camera. Points are multiplied as columns, so in a product the right-hand matrix acts
 * first. View space looks down +Z, and projection maps the near plane to -1 and the far plane to
 * +1. Most expectations compare two ways of reaching the same result, with tolerances that allow
 * for the size of the coordinates.
 */
#include "engine/math/Matrix4x4.h"

#include "tests/engine/math/MathExpect.h"

#include <gtest/gtest.h>

using namespace dv;
using MathExpect::Near;

namespace {

struct TrsCase {
    Vector3 position;
    Vector3 euler;
    Vector3 scale;
};

// Besides the identity, the cases cover a very thin scale of 0.01, a pitch of exactly 90 degrees
// and a mirroring scale of -1, all of which must still be invertible.
const TrsCase kTransforms[] = {
    {{0, 0, 0}, {0, 0, 0}, {1, 1, 1}},
    {{10, -3, 250}, {30, 45, 60}, {2, 2, 2}},
    {{-1, 2, -3}, {-80, 190, 10}, {0.5f, 3, 0.01f}},
    {{1000, 0, -1000}, {90, 0, 0}, {-1, 1, 1}},
};

} // namespace

TEST(Matrix4x4, TrsTimesItsInverseIsIdentity) {
    for (const TrsCase& c : kTransforms) {
        Matrix4x4 m = Matrix4x4::TRS(c.position, Quaternion::Euler(c.euler), c.scale);
        // Both orders are checked, since a wrong inverse may pass closely on one side only.
        EXPECT_TRUE(Matrix4x4::Approximately(m * m.Inverse(), Matrix4x4::identity(), 1e-4f)) << m;
        EXPECT_TRUE(Matrix4x4::Approximately(m.Inverse() * m, Matrix4x4::identity(), 1e-4f)) << m;
    }
}

TEST(Matrix4x4, TrsScalesThenRotatesThenTranslates) {
    for (const TrsCase& c : kTransforms) {
        Quaternion q = Quaternion::Euler(c.euler);
        Matrix4x4 m = Matrix4x4::TRS(c.position, q, c.scale);
        Vector3 p(0.5f, -2, 4);
        // Computes the expected point without a matrix: scale first, then rotate, then move.
        // Another order would give a different point whenever the scale is uneven.
        Vector3 expected = c.position + q * Vector3::Scale(c.scale, p);
        EXPECT_TRUE(Near(m.MultiplyPoint3x4(p), expected, 1e-3f));
        EXPECT_TRUE(Near(m.MultiplyPoint(p), expected, 1e-3f));
        // A vector is a direction, so the position is left out of the expected value.
        EXPECT_TRUE(Near(m.MultiplyVector(p), q * Vector3::Scale(c.scale, p), 1e-4f)) << "no translation";
        EXPECT_TRUE(Near(Matrix4x4::Rotate(q).MultiplyVector(p), q * p, 1e-5f));
    }
}

TEST(Matrix4x4, IsColumnMajorWithTranslationInTheLastColumn) {
    Matrix4x4 t = Matrix4x4::Translate({1, 2, 3});
    // An element sits at column × 4 + row, so the last column starts at index 12.
    EXPECT_EQ(t.m[12], 1.0f);
    EXPECT_EQ(t.m[13], 2.0f);
    EXPECT_EQ(t.m[14], 3.0f);
    EXPECT_EQ(t.GetColumn(3), Vector4(1, 2, 3, 1));
    EXPECT_EQ(t.GetRow(0), Vector4(1, 0, 0, 1));
    EXPECT_EQ(t.Transpose().GetRow(3), Vector4(1, 2, 3, 1));
    EXPECT_EQ(t.GetPosition(), Vector3(1, 2, 3));

    Matrix4x4 m = Matrix4x4::identity();
    m.SetColumn(1, {5, 6, 7, 8});
    // The call takes row, then column: row 2 of column 1 holds 7.
    EXPECT_EQ(m(2, 1), 7.0f);
    m.SetRow(3, {0, 0, 0, 2});
    // Setting row 3 overwrote the 8 at the bottom of column 1 with 0, so both setters address the
    // same storage.
    EXPECT_EQ(m.GetColumn(1), Vector4(5, 6, 7, 0));
}

TEST(Matrix4x4, ProductAppliesTheRightOperandFirst) {
    Matrix4x4 a = Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler(0, 90, 0), {2, 2, 2});
    Matrix4x4 b = Matrix4x4::TRS({-5, 0, 1}, Quaternion::Euler(30, 0, 10), {1, 3, 1});
    Vector3 p(1, 1, 1);
    EXPECT_TRUE(Near((a * b).MultiplyPoint(p), a.MultiplyPoint(b.MultiplyPoint(p)), 1e-4f));
}

TEST(Matrix4x4, InverseOfASingularMatrixIsZeroAndReported) {
    // A Y scale of 0 flattens space into a plane, so the lost height can't be recovered and the
    // determinant is 0.
    Matrix4x4 flat = Matrix4x4::TRS({1, 2, 3}, Quaternion::identity(), {1, 0, 1});
    EXPECT_EQ(flat.Inverse(), Matrix4x4::zero());
    // Starts as identity, not zero, so that a write by the failed call would be noticed.
    Matrix4x4 out = Matrix4x4::identity();
    EXPECT_FALSE(flat.TryInverse(out));
    EXPECT_EQ(out, Matrix4x4::identity()) << "left untouched";
    EXPECT_EQ(flat.Determinant(), 0.0f);
    EXPECT_FLOAT_EQ(Matrix4x4::Scale({2, 3, 4}).Determinant(), 24.0f);
}

TEST(Matrix4x4, InvertsAGeneralProjectiveMatrix) {
    Matrix4x4 p = Matrix4x4::Perspective(70, 1.6f, 0.3f, 500) * Matrix4x4::LookAt({3, 4, 5}, {0, 1, 0});
    EXPECT_TRUE(Matrix4x4::Approximately(p * p.Inverse(), Matrix4x4::identity(), 1e-4f));
    Vector3 world(1, 2, -1);
    // MultiplyPoint divides by w on the way out and on the way back, which is what lets a
    // projected point return to its start.
    EXPECT_TRUE(Near(p.Inverse().MultiplyPoint(p.MultiplyPoint(world)), world, 1e-3f));
}

TEST(Matrix4x4, PerspectiveMapsNearToMinusOneAndFarToPlusOneLookingDownZ) {
    const float nearPlane = 0.3f;
    const float farPlane = 1000.0f;
    Matrix4x4 p = Matrix4x4::Perspective(60, 16.0f / 9.0f, nearPlane, farPlane);
    // The near and far planes are tested on the axis, where only depth matters.
    EXPECT_TRUE(Near(p.MultiplyPoint({0, 0, nearPlane}), {0, 0, -1}, 1e-5f));
    EXPECT_TRUE(Near(p.MultiplyPoint({0, 0, farPlane}), {0, 0, 1}, 1e-4f));
    EXPECT_EQ((p * Vector4(0, 0, 5, 1)).w, 5.0f) << "clip w is the view depth";

    // The top of the field of view lands on the top of the screen, and +X stays right.
    float halfHeight = std::tan(30.0f * Mathf::Deg2Rad) * 10.0f;
    // 60 degrees is the full vertical angle, so the top edge at depth 10 is tan(30°) × 10, about
    // 5.77, and must land on y = 1. The expected z comes from the matrix itself, as depth is not
    // under test here.
    EXPECT_TRUE(Near(p.MultiplyPoint({0, halfHeight, 10}), {0, 1, p.MultiplyPoint({0, 0, 10}).z}, 1e-5f));
    EXPECT_GT(p.MultiplyPoint({1, 0, 10}).x, 0.0f);

    // A zero aspect, equal planes or a zero angle would each divide by zero, so they give the
    // identity instead.
    EXPECT_EQ(Matrix4x4::Perspective(60, 0, 0.3f, 100), Matrix4x4::identity());
    EXPECT_EQ(Matrix4x4::Perspective(60, 1, 5, 5), Matrix4x4::identity());
    EXPECT_EQ(Matrix4x4::Perspective(0, 1, 0.3f, 100), Matrix4x4::identity());
}

TEST(Matrix4x4, OrthoMapsTheBoxOntoClipSpace) {
    Matrix4x4 o = Matrix4x4::Ortho(-4, 4, -2, 2, 1, 11);
    // The low corner at near distance 1 goes to -1 on all axes, and the opposite corner at 11 goes
    // to +1.
    EXPECT_TRUE(Near(o.MultiplyPoint({-4, -2, 1}), {-1, -1, -1}));
    EXPECT_TRUE(Near(o.MultiplyPoint({4, 2, 11}), {1, 1, 1}));
}

TEST(Matrix4x4, LookAtPutsTheTargetOnTheViewForwardAxis) {
    Vector3 eye(3, 4, 5);
    Vector3 target(0, 1, 0);
    Matrix4x4 view = Matrix4x4::LookAt(eye, target);
    EXPECT_TRUE(Near(view.MultiplyPoint(eye), Vector3::zero(), 1e-5f));
    // The target ends up straight ahead at its true distance, √27 or about 5.2, because a view
    // does not scale.
    EXPECT_TRUE(Near(view.MultiplyPoint(target), {0, 0, Vector3::Distance(eye, target)}, 1e-5f));
    EXPECT_GT(view.MultiplyVector(Vector3::up()).y, 0.0f) << "world up stays up on screen";

    Matrix4x4 camera = Matrix4x4::TRS(eye, Quaternion::LookRotation(target - eye), Vector3::one());
    // A view undoes the camera's own placement, so it must equal the inverse of that transform.
    EXPECT_TRUE(Matrix4x4::Approximately(view, camera.Inverse(), 1e-5f));

    // A camera at the origin looking down +Z with +Y up sees the world unchanged.
    EXPECT_TRUE(Matrix4x4::Approximately(Matrix4x4::LookAt({}, Vector3::forward()), Matrix4x4::identity()));
    // With eye and target equal there is no direction to look in, but the eye must still map to
    // the origin instead of to NaN.
    Matrix4x4 degenerate = Matrix4x4::LookAt(eye, eye);
    EXPECT_TRUE(Near(degenerate.MultiplyPoint(eye), Vector3::zero(), 1e-5f));
}
