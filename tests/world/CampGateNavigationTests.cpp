// The village's camp gate on the navigation mesh: the leaves move, so they are no part of the
// baked ground, and the way through the gateway is on the mesh whether the gate stood open or shut
// when the mesh was baked. A shut gate still stops whoever walks into it.
#include "core/GameLayers.h"
#include "core/GameManager.h"
#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshPath.h"
#include "engine/navigation/NavigationWorld.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Terrain.h"
#include "engine/scene/SceneManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

TEST(CampGateNavigation, TheWayThroughTheGatewayIsBakedWhetherTheGateStoodOpenOrShut) {
    Duskvane::GameLayers::Install();
    dv::Physics::ResetSettings();
    for (const char* state : {"Open", "Close"}) {
        SCOPED_TRACE(state);
        dv::Time::SetTimeScale(1);
        dv::Engine engine;
        ASSERT_TRUE(dv::SceneManager::LoadScene("l1_vilage"));
        engine.Step(1.0 / 60);
        Duskvane::GameManager::SetFreezeGame(false);
        dv::GameObject* gate = dv::GameObject::Find("CampGate");
        ASSERT_NE(gate, nullptr);
        gate->GetComponent<dv::Animator>()->Play(state, 0, 1);
        for (int i = 0; i < 5; ++i)
            engine.Step(1.0 / 60);
        dv::NavigationWorld& navigation = dv::NavigationWorld::Of(engine);
        navigation.Rebuild(); // baked now, with the leaves where they stand
        ASSERT_TRUE(navigation.EnsureMesh());

        // From the camp's side of the gate (it stands at x 48, z 236) to the fields outside.
        const dv::Terrain* ground = dv::Terrain::ActiveTerrain();
        ASSERT_NE(ground, nullptr);
        auto onGround = [&](float x, float z) { return dv::Vector3(x, ground->SampleHeight({x, 0, z}), z); };
        const dv::Vector3 inside = onGround(58, 236), outside = onGround(38, 236);
        dv::NavMeshPath path;
        ASSERT_TRUE(dv::NavMesh::CalculatePath(inside, outside, dv::NavMesh::AllAreas, path));
        EXPECT_EQ(path.status, dv::NavMeshPathStatus::PathComplete);
        EXPECT_LT(path.Length(), 24.0f) << "the way goes round instead of through the gateway";
        ASSERT_FALSE(path.corners.empty());
        EXPECT_LT(dv::Vector3::Distance(path.corners.back(), outside), 1.0f);

        // The leaves still stand in the way while the gate is shut.
        const dv::Vector3 eye = onGround(44, 236) + dv::Vector3(0, 1.2f, 0);
        dv::RaycastHit hit;
        const bool blocked =
            dv::Physics::Raycast(eye, {1, 0, 0}, hit, 8.0f, dv::Physics::DefaultRaycastLayers,
                                 dv::QueryTriggerInteraction::Ignore);
        EXPECT_EQ(blocked, std::string(state) == "Close")
            << (blocked ? hit.collider->GetGameObject().Name() : std::string("nothing"));
    }
}

} // namespace
