// Areas of the mesh: the ground inside a marked volume is baked into an area of its own, which an
// area mask leaves out of a query and which can be closed to every query and agent for a while.
#include "NavScene.h"

#include "engine/navigation/NavMeshModifierVolume.h"

namespace {

using dv::NavMesh;
using dv::NavMeshAgent;
using dv::NavMeshHit;
using dv::NavMeshPath;
using dv::NavMeshPathStatus;
using dv::Vector3;

constexpr int gapArea = 3;

/// The floor and its wall, with the only way past the wall (the gap at x > 6) marked.
class NavMeshAreaTest : public NavScene {
protected:
    void SetUp() override {
        NavScene::SetUp();
        FloorWithWall();
        dv::GameObject* gap = dv::Engine::Current().ActiveScene().CreateGameObject("gap");
        gap->GetTransform().SetPosition({8, 0, 0});
        auto* volume = gap->AddComponent<dv::NavMeshModifierVolume>();
        volume->size = {4, 4, 2};
        volume->area = gapArea;
    }
    void TearDown() override {
        NavMesh::SetAreaEnabled(gapArea, true);
        NavScene::TearDown();
    }
    bool Through(int areaMask) const {
        NavMeshPath path;
        return NavMesh::CalculatePath(from, to, areaMask, path) &&
               path.status == NavMeshPathStatus::PathComplete;
    }

    const Vector3 from{-5, 0, -5}, to{-5, 0, 5}; ///< on the two sides of the wall
};

TEST_F(NavMeshAreaTest, TheMarkedGroundIsItsOwnAreaThatAMaskOrAClosingLeavesOut) {
    NavMeshHit hit;
    ASSERT_TRUE(NavMesh::SamplePosition({8, 0.5f, 0}, hit));
    EXPECT_EQ(hit.mask, 1 << gapArea) << "in the gap";
    ASSERT_TRUE(NavMesh::SamplePosition({8, 0.5f, 5}, hit));
    EXPECT_EQ(hit.mask, 1) << "beside it, the ordinary ground";

    struct Case {
        const char* what;
        int areaMask;
        bool open;
        bool through;
    };
    const Case cases[] = {
        {"every area", NavMesh::AllAreas, true, true},
        {"a mask without the gap", NavMesh::AllAreas & ~(1 << gapArea), true, false},
        {"the gap closed", NavMesh::AllAreas, false, false},
        {"the gap open again", NavMesh::AllAreas, true, true},
        {"a mask of the gap alone", 1 << gapArea, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NavMesh::SetAreaEnabled(gapArea, c.open);
        EXPECT_EQ(NavMesh::IsAreaEnabled(gapArea), c.open);
        EXPECT_EQ(Through(c.areaMask), c.through);
    }
    NavMesh::SetAreaEnabled(gapArea, false);
    EXPECT_FALSE(NavMesh::SamplePosition({8, 0.5f, 0}, hit, 0.5f)) << "a closed area has no nearest point";
    EXPECT_TRUE(NavMesh::IsAreaEnabled(0)) << "other areas stay open";
}

TEST_F(NavMeshAreaTest, AnAgentWaitsOnItsSideWhileTheWayIsClosedAndWalksOnOnceItOpens) {
    NavMeshAgent* agent = Agent("dog", from);
    agent->speed = 4;
    Frames(1);
    NavMesh::SetAreaEnabled(gapArea, false);
    agent->SetDestination(to);
    Frames(400); // eight seconds: the way round through the gap takes about seven
    EXPECT_LT(agent->GetTransform().Position().z, 0) << "it crossed a closed gap";

    NavMesh::SetAreaEnabled(gapArea, true);
    agent->SetDestination(to);
    Frames(500);
    EXPECT_TRUE(NearFlat(agent->GetTransform().Position(), to, 0.5f));
}

TEST_F(NavMeshAreaTest, AChangedVolumeBakesAnew) {
    ASSERT_TRUE(NavMesh::Build());
    const std::string marked = NavMesh::LastBuild().key;
    dv::Engine::Current().ActiveScene().FindObjectOfType<dv::NavMeshModifierVolume>()->area = 4;
    NavMesh::Rebuild();
    ASSERT_TRUE(NavMesh::Build());
    EXPECT_NE(NavMesh::LastBuild().key, marked);
    EXPECT_FALSE(NavMesh::LastBuild().fromCache);
}

} // namespace
