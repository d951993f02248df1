// Hierarchy and pose conventions: Y up, Z forward, X right; a positive yaw turns +Z toward +X.
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

namespace {

using dv::Quaternion;
using dv::Vector3;

::testing::AssertionResult Near(const Vector3& a, const Vector3& b, float eps = 1e-4f) {
    // The tolerance applies to the distance between the points, since rotations leave small float
    // errors.
    if ((a - b).Magnitude() <= eps) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << a << " vs " << b;
}

class TransformTest : public ::testing::Test {
protected:
    // The reference points into an object held by the engine's scene, so it is good only while
    // that object lives.
    dv::Transform& Make(const char* name, dv::Transform* parent = nullptr) {
        return engine.ActiveScene().CreateGameObject(name, parent)->GetTransform();
    }
    dv::Engine engine;
};

// The child's offset (0, 0, 1) is scaled to (0, 0, 2), turned to (2, 0, 0) and moved by the root
// to (12, 0, 0). Setting a world position runs this backwards: 5 up, divided by the scale of 2, is
// 2.5 locally.
TEST_F(TransformTest, WorldPoseComposesThroughTheParentChain) {
    auto& root = Make("root");
    root.SetPosition({10, 0, 0});
    root.SetRotation(Quaternion::Euler(0, 90, 0));
    root.SetLocalScale({2, 2, 2});
    auto& child = Make("child", &root);
    child.SetLocalPosition({0, 0, 1}); // one unit forward of a root that faces +X, scaled by 2
    EXPECT_TRUE(Near(child.Position(), {12, 0, 0}));
    EXPECT_TRUE(Near(child.Forward(), {1, 0, 0}));
    child.SetPosition({10, 5, 0});
    EXPECT_TRUE(Near(child.LocalPosition(), {0, 2.5f, 0}));
    EXPECT_TRUE(Near(root.InverseTransformPoint(root.TransformPoint({1, 2, 3})), {1, 2, 3}));
}

// With true the local pose is recomputed to keep the world one. With false the local zero is kept,
// so b lands on a at (5, 0, 0).
TEST_F(TransformTest, ReparentingKeepsTheWorldPoseOrTheLocalOneOnRequest) {
    auto& a = Make("a");
    a.SetPosition({5, 0, 0});
    a.SetRotation(Quaternion::Euler(0, 45, 0));
    auto& b = Make("b");
    b.SetPosition({1, 2, 3});
    b.SetParent(&a, true);
    EXPECT_TRUE(Near(b.Position(), {1, 2, 3}));
    b.SetParent(nullptr, true);
    EXPECT_TRUE(Near(b.Position(), {1, 2, 3}));
    b.SetLocalPosition({0, 0, 0});
    b.SetParent(&a, false);
    EXPECT_TRUE(Near(b.Position(), {5, 0, 0}));
}

// Accepting the call would close a loop in the parent chain, so both links must stay as they were.
TEST_F(TransformTest, ParentingUnderOwnDescendantIsRefused) {
    auto& a = Make("a");
    auto& b = Make("b", &a);
    dv::Log::SetStderr(false);
    a.SetParent(&b);
    dv::Log::SetStderr(true);
    EXPECT_EQ(a.Parent(), nullptr);
    EXPECT_EQ(b.Parent(), &a);
}

TEST_F(TransformTest, FindWalksAPathOfChildNamesAndSiblingOrderCanBeChanged) {
    auto& panel = Make("Panel");
    auto& row = Make("Row", &panel);
    Make("Text", &row);
    auto& second = Make("Second", &panel);
    ASSERT_NE(panel.Find("Row/Text"), nullptr);
    EXPECT_EQ(panel.Find("Row/Missing"), nullptr);
    EXPECT_EQ(second.GetSiblingIndex(), 1);
    second.SetAsFirstSibling();
    EXPECT_EQ(panel.GetChild(0), &second);
    // Row was at index 0 and is pushed back by the move.
    EXPECT_EQ(row.GetSiblingIndex(), 1);
}

TEST_F(TransformTest, VersionChangesWhenAnAncestorMoves) {
    auto& a = Make("a");
    auto& b = Make("b", &a);
    // The pose of b itself is not touched, so a change in its number can come only from its
    // parent.
    const auto before = b.Version();
    a.SetPosition({1, 0, 0});
    EXPECT_NE(b.Version(), before);
}

TEST_F(TransformTest, RotateAroundAPointMovesAndTurns) {
    auto& t = Make("t");
    t.SetPosition({1, 0, 0});
    // Both the offset from the point and the object's own facing turn by the 90 degrees.
    t.RotateAround({0, 0, 0}, Vector3::up(), 90); // +X turns toward -Z under a positive yaw
    EXPECT_TRUE(Near(t.Position(), {0, 0, -1}));
    EXPECT_TRUE(Near(t.Forward(), {1, 0, 0}));
}

} // namespace
