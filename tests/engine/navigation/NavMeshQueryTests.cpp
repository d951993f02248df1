// Nearest points, paths and random points on a baked mesh, and what they answer without one.
#include "NavScene.h"

#include "../platform/LogCapture.h"

#include "engine/math/Random.h"
#include "engine/navigation/NavMeshSurface.h"

namespace {

using dv::NavMesh;
using dv::NavMeshHit;
using dv::NavMeshPath;
using dv::NavMeshPathStatus;
using dv::Vector3;

class NavMeshQueryTest : public NavScene {
protected:
    void SetUp() override {
        NavScene::SetUp();
        FloorWithWall();
    }
    /// Inside the wall's footprint, grown by half the agent radius the mesh keeps clear of it.
    static bool InWall(const Vector3& p) { return p.x > -10.25f && p.x < 6.25f && std::fabs(p.z) < 0.75f; }
};

TEST_F(NavMeshQueryTest, NearestPointHasNoDistanceLimitUnlessOneIsGiven) {
    struct Case {
        Vector3 source;
        float maxDistance;
        bool found;
        Vector3 expected; ///< flat position
        float tolerance;
    };
    const Case cases[] = {
        {{3, 1, 5}, NavMesh::Infinity, true, {3, 0, 5}, 0.01f},         // just above the floor
        {{3, -3, 5}, NavMesh::Infinity, true, {3, 0, 5}, 0.01f},        // below it
        {{100, 0, 5}, NavMesh::Infinity, true, {9.5f, 0, 5}, 0.3f},     // far off the edge (eroded by 0.5)
        {{100, 0, 5}, 50, false, {}, 0},                                // ... beyond the given reach
        {{0, 1.5f, 0.3f}, NavMesh::Infinity, true, {0, 0, 1.0f}, 0.3f}, // inside the wall: beside it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.source << " within " << c.maxDistance);
        NavMeshHit hit;
        ASSERT_EQ(NavMesh::SamplePosition(c.source, hit, c.maxDistance), c.found);
        EXPECT_EQ(hit.hit, c.found);
        if (!c.found) continue;
        EXPECT_TRUE(NearFlat(hit.position, c.expected, c.tolerance));
        EXPECT_NEAR(hit.position.y, 0, 0.2f);
        EXPECT_NEAR(hit.distance, Vector3::Distance(c.source, hit.position), 1e-4f);
        EXPECT_EQ(hit.mask, 1);
    }
    NavMeshHit hit;
    EXPECT_FALSE(NavMesh::SamplePosition({3, 1, 5}, hit, NavMesh::Infinity, 0)); // no area allowed
}

TEST_F(NavMeshQueryTest, PathGoesAroundTheWallThroughTheGap) {
    NavMeshPath path;
    const Vector3 from(-5, 0, -5), to(-5, 0, 5);
    ASSERT_TRUE(NavMesh::CalculatePath(from, to, NavMesh::AllAreas, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
    ASSERT_GE(path.corners.size(), 3u);
    EXPECT_TRUE(NearFlat(path.corners.front(), from, 0.01f));
    EXPECT_TRUE(NearFlat(path.corners.back(), to, 0.01f));
    // The straight line is 10; around the wall's end at x = 6 it is well over 20.
    EXPECT_GT(path.Length(), 22.0f);
    for (size_t i = 1; i < path.corners.size(); ++i)
        for (float t = 0; t <= 1; t += 0.05f)
            ASSERT_FALSE(InWall(Vector3::Lerp(path.corners[i - 1], path.corners[i], t))) << "segment " << i;
}

TEST_F(NavMeshQueryTest, PathToAnUnreachableIslandIsPartial) {
    Box("island", {0, 5, 30}, {6, 1, 6}); // a raised platform no ramp leads to
    NavMesh::Rebuild();
    NavMeshPath path;
    EXPECT_FALSE(NavMesh::CalculatePath({0, 0, -5}, {0, 5.5f, 30}, NavMesh::AllAreas, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathPartial);
    ASSERT_FALSE(path.corners.empty());
    EXPECT_NEAR(path.corners.back().z, 9.5f, 0.3f); // stops at the floor's far edge
    // A point far from any mesh gets no path at all.
    EXPECT_FALSE(NavMesh::CalculatePath({0, 0, -5}, {0, 50, 100}, NavMesh::AllAreas, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathInvalid);
    EXPECT_TRUE(path.corners.empty());
}

TEST_F(NavMeshQueryTest, RandomPointsLieOnTheMeshWithinTheRadiusAndRepeatWithTheSeed) {
    auto draw = [](uint32_t seed) {
        dv::Random random(seed);
        std::vector<Vector3> points;
        for (int i = 0; i < 40; ++i) {
            Vector3 p;
            if (NavMesh::RandomPoint({2, 0, 3}, 4, p, random)) points.push_back(p);
        }
        return points;
    };
    const auto points = draw(7);
    ASSERT_GE(points.size(), 36u);
    for (const Vector3& p : points) {
        EXPECT_TRUE(NearFlat(p, {2, 0, 3}, 4.0f));
        EXPECT_FALSE(InWall(p)) << p;
        NavMeshHit hit;
        ASSERT_TRUE(NavMesh::SamplePosition(p, hit));
        EXPECT_LT(hit.distance, 0.05f);
    }
    EXPECT_EQ(points, draw(7));
    EXPECT_NE(points, draw(8));
}

TEST_F(NavMeshQueryTest, SurfaceSettingsShapeTheMesh) {
    auto* settings =
        dv::Engine::Current().ActiveScene().CreateGameObject("nav")->AddComponent<dv::NavMeshSurface>();
    settings->settings.agentRadius = 1.5f;
    settings->settings.cellSize = 0.25f; // as the default radius had it, so only the radius changes
    NavMesh::Rebuild();
    NavMeshHit hit;
    ASSERT_TRUE(NavMesh::SamplePosition({100, 0, 5}, hit));
    EXPECT_NEAR(hit.position.x, 8.5f, 0.3f); // a wider agent keeps further from the edge
}

TEST(NavMeshWithoutGeometry, QueriesAnswerNoneAndSayWhy) {
    LogCapture log;
    dv::Engine engine;
    engine.ActiveScene().CreateGameObject("empty");
    NavMeshHit hit;
    NavMeshPath path;
    Vector3 p;
    EXPECT_FALSE(NavMesh::SamplePosition(Vector3::zero(), hit));
    EXPECT_FALSE(NavMesh::CalculatePath(Vector3::zero(), Vector3::one(), NavMesh::AllAreas, path));
    EXPECT_FALSE(NavMesh::RandomPoint(Vector3::zero(), 5, p));
    EXPECT_FALSE(NavMesh::LastBuild().built);
    EXPECT_EQ(log.Count(dv::LogLevel::Info, "no walkable geometry"), 1);
}

} // namespace
