// Agents walking the mesh: reaching a destination around an obstacle and stopping within their
// stopping distance, switching off and on around a teleport, holding still, and a crowd.
#include "NavScene.h"

namespace {

using dv::NavMeshAgent;
using dv::Vector3;

class AgentTest : public NavScene {
protected:
    void SetUp() override {
        NavScene::SetUp();
        FloorWithWall();
    }
    static bool InWall(const Vector3& p) { return p.x > -10.0f && p.x < 6.0f && std::fabs(p.z) < 0.5f; }
    /// Steps until the agent reports arrival or the frames run out; fails if it ever enters the wall.
    int WalkUntilArrived(NavMeshAgent& agent, int maxFrames) {
        for (int frame = 0; frame < maxFrames; ++frame) {
            Frames(1);
            const Vector3 p = agent.GetTransform().Position();
            if (InWall(p)) {
                ADD_FAILURE() << "inside the wall at " << p << ", frame " << frame;
                return -1;
            }
            if (!agent.PathPending() && agent.RemainingDistance() <= agent.stoppingDistance) return frame;
        }
        return -1;
    }
    /// Six agents crossing paths around the wall in a scene of their own; where they are after 3 s.
    std::vector<Vector3> RunCrossing() {
        dv::Engine fresh;
        FloorWithWall();
        std::vector<NavMeshAgent*> agents;
        for (int i = 0; i < 6; ++i)
            agents.push_back(Agent("a", {-6 + 2.5f * float(i), 0, -5}));
        Frames(1);
        for (size_t i = 0; i < agents.size(); ++i)
            agents[i]->SetDestination({6 - 2.5f * float(i), 0, 5});
        Frames(150);
        std::vector<Vector3> out;
        for (NavMeshAgent* a : agents)
            out.push_back(a->GetTransform().Position());
        return out;
    }
};

TEST_F(AgentTest, ReachesADestinationAroundTheWallAndStopsWithinItsStoppingDistance) {
    struct Case {
        float stoppingDistance;
    };
    for (const Case c : {Case{0.0f}, Case{1.5f}}) {
        SCOPED_TRACE(c.stoppingDistance);
        NavMeshAgent* agent = Agent("wolf", {-5, 0, -5});
        agent->speed = 4;
        agent->stoppingDistance = c.stoppingDistance;
        const Vector3 goal(-5, 0, 5);
        Frames(1);
        ASSERT_TRUE(agent->SetDestination(goal));
        EXPECT_EQ(agent->Destination(), goal);
        const int frames = WalkUntilArrived(*agent, 50 * 20);
        ASSERT_GE(frames, 0) << "never arrived";
        EXPECT_GT(frames, 50 * 5); // well over 20 units at 4 per second: it went round
        Frames(25);                // and then it stays
        // The mesh surface lies up to a voxel (0.125) above the floor; distances are measured flat.
        const Vector3 end = agent->GetTransform().Position();
        EXPECT_NEAR(end.y, 0, 0.2f);
        EXPECT_TRUE(NearFlat(end, goal, c.stoppingDistance + 0.01f));
        EXPECT_FALSE(NearFlat(end, goal, c.stoppingDistance - 0.3f)); // stops at the distance, not past it
        EXPECT_LE(agent->RemainingDistance(), c.stoppingDistance + 0.01f);
        EXPECT_LT(agent->Velocity().Magnitude(), 0.01f);
        EXPECT_LT(agent->GetTransform().Forward().x, -0.5f); // faces the way it last walked, from the gap
        dv::GameObject::DestroyImmediate(&agent->GetGameObject());
    }
}

TEST_F(AgentTest, SwitchingOffAndOnAroundATeleportRestartsThePathFromTheNewPlace) {
    NavMeshAgent* agent = Agent("guard", {-5, 0, -5});
    agent->speed = 4;
    Frames(1);
    agent->SetDestination({8, 0, -8});
    Frames(50);
    const Vector3 walked = agent->GetTransform().Position();
    EXPECT_GT(walked.x, -3.0f);
    agent->SetEnabled(false);
    EXPECT_FALSE(agent->IsOnNavMesh());
    agent->GetTransform().SetPosition({-8, 0, 8}); // placed elsewhere while off, beyond the wall
    Frames(5);
    EXPECT_EQ(agent->GetTransform().Position(), Vector3(-8, 0, 8)); // nothing moves it while off
    agent->SetEnabled(true);
    Frames(1);
    EXPECT_TRUE(agent->IsOnNavMesh());
    EXPECT_TRUE(NearFlat(agent->GetTransform().Position(), {-8, 0, 8}, 0.05f));
    EXPECT_EQ(agent->Destination(), Vector3(8, 0, -8));
    ASSERT_GE(WalkUntilArrived(*agent, 50 * 20), 0);
    EXPECT_TRUE(NearFlat(agent->GetTransform().Position(), {8, 0, -8}, 0.05f));
}

TEST_F(AgentTest, HoldsStillWhileStoppedAndWalksOnWhenReleased) {
    NavMeshAgent* agent = Agent("deer", {-5, 0, -5});
    Frames(1);
    agent->SetDestination({5, 0, -5});
    Frames(20);
    agent->isStopped = true;
    Frames(3); // braking is immediate; let the frame settle
    const Vector3 held = agent->GetTransform().Position();
    Frames(30);
    EXPECT_EQ(agent->GetTransform().Position(), held);
    EXPECT_LT(agent->Velocity().Magnitude(), 1e-4f);
    EXPECT_GT(agent->RemainingDistance(), 1.0f);
    agent->isStopped = false;
    ASSERT_GE(WalkUntilArrived(*agent, 50 * 10), 0);
}

TEST_F(AgentTest, AskedForTheSamePointEveryFrameItWalksAroundTheWallAsAskedOnce) {
    NavMeshAgent* once = Agent("once", {-8, 0, 8});
    NavMeshAgent* chaser = Agent("chaser", {-6.5f, 0, 8});
    once->stoppingDistance = chaser->stoppingDistance = 0.5f;
    Frames(1);
    once->SetDestination({-8, 0, -8});
    int arrived = -1;
    for (int frame = 0; frame < 50 * 20 && arrived < 0; ++frame) {
        chaser->SetDestination({-6.5f, 0, -8}); // as a chase of someone standing still does
        Frames(1);
        ASSERT_FALSE(InWall(chaser->GetTransform().Position())) << "frame " << frame;
        if (!chaser->PathPending() && chaser->RemainingDistance() <= chaser->stoppingDistance)
            arrived = frame;
    }
    ASSERT_GE(arrived, 0);
    EXPECT_TRUE(NearFlat(chaser->GetTransform().Position(), {-6.5f, 0, -8}, 0.6f));
    ASSERT_GE(WalkUntilArrived(*once, 50 * 5), 0); // walking side by side, both get there
}

TEST_F(AgentTest, AStoppedAgentHoldsItsPlaceWhileAnotherSteersPastIt) {
    NavMeshAgent* guard = Agent("guard", {0, 0, -6.2f}); // beside the walker's line, not on it
    NavMeshAgent* walker = Agent("walker", {-6, 0, -5});
    Frames(1);
    guard->SetDestination({0, 0, -6.2f});
    guard->isStopped = true;
    walker->SetDestination({6, 0, -5});
    Frames(2);
    const Vector3 held = guard->GetTransform().Position();
    ASSERT_GE(WalkUntilArrived(*walker, 50 * 10), 0);
    EXPECT_TRUE(NearFlat(guard->GetTransform().Position(), held, 0.01f));
}

TEST_F(AgentTest, StandsStillWhileTimeIsFrozenAndTurnsOnlyWhenAsked) {
    NavMeshAgent* agent = Agent("boar", {-5, 0, -5});
    agent->updateRotation = false;
    Frames(1);
    agent->SetDestination({5, 0, -5});
    dv::Time::SetTimeScale(0);
    Frames(20);
    EXPECT_TRUE(NearFlat(agent->GetTransform().Position(), {-5, 0, -5}, 1e-4f));
    dv::Time::SetTimeScale(1);
    Frames(40);
    EXPECT_GT(agent->GetTransform().Position().x, -3.0f);
    EXPECT_EQ(agent->GetTransform().Rotation(), dv::Quaternion::identity());
}

TEST_F(AgentTest, ACrowdOfAgentsAllArriveWithoutPassingThroughEachOther) {
    std::vector<NavMeshAgent*> crowd;
    for (int i = 0; i < 12; ++i) {
        NavMeshAgent* a = Agent("a" + std::to_string(i), {-8 + 1.4f * float(i), 0, -6});
        a->stoppingDistance = 0.5f;
        crowd.push_back(a);
    }
    Frames(1);
    for (size_t i = 0; i < crowd.size(); ++i)
        crowd[i]->SetDestination({8 - 1.4f * float(i), 0, 6});
    float closest = 100;
    for (int frame = 0; frame < 50 * 25; ++frame) {
        Frames(1);
        for (size_t i = 0; i < crowd.size(); ++i)
            for (size_t j = i + 1; j < crowd.size(); ++j)
                closest = std::min(closest, Vector3::Distance(crowd[i]->GetTransform().Position(),
                                                              crowd[j]->GetTransform().Position()));
    }
    for (NavMeshAgent* a : crowd)
        EXPECT_LE(a->RemainingDistance(), 0.5f) << a->GetGameObject().Name();
    EXPECT_GT(closest, 0.5f); // radius 0.5 each: they steer apart instead of overlapping much
}

TEST_F(AgentTest, TheSameSceneWalksTheSameWayTwice) {
    const auto first = RunCrossing();
    const auto second = RunCrossing(); // the second run reads the mesh from the cache
    EXPECT_EQ(first, second);
    EXPECT_GT(first[0].z, -4.0f); // they did walk
}

} // namespace
