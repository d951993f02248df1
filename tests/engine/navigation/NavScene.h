// A fixture for navigation tests: a fresh engine whose baked meshes go to a temporary cache, and
// helpers that lay out floors and walls as static box colliders.
#pragma once

#include "../platform/TempDir.h"

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavigationWorld.h"
#include "engine/physics/BoxCollider.h"

#include <gtest/gtest.h>

#include <string>

class NavScene : public ::testing::Test {
protected:
    void SetUp() override { dv::NavMesh::SetCacheDirectory(cache.path); }
    void TearDown() override { dv::NavMesh::SetCacheDirectory({}); }

    dv::BoxCollider* Box(const std::string& name, const dv::Vector3& center, const dv::Vector3& size) {
        dv::GameObject* go = dv::Engine::Current().ActiveScene().CreateGameObject(name);
        go->GetTransform().SetPosition(center);
        auto* box = go->AddComponent<dv::BoxCollider>();
        box->size = size;
        return box;
    }
    /// A 20 x 20 floor with its top at y = 0 and a wall across the middle with a gap at x > 6.
    void FloorWithWall() {
        Box("floor", {0, -0.5f, 0}, {20, 1, 20});
        Box("wall", {-2, 1.5f, 0}, {16, 3, 1}); // x from -10 to 6, z from -0.5 to 0.5
    }
    dv::NavMeshAgent* Agent(const std::string& name, const dv::Vector3& at) {
        dv::GameObject* go = dv::Engine::Current().ActiveScene().CreateGameObject(name);
        go->GetTransform().SetPosition(at);
        return go->AddComponent<dv::NavMeshAgent>();
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i)
            dv::Engine::Current().Step(1.0 / 50);
    }

    TempDir cache;
    dv::Engine engine;
};

inline ::testing::AssertionResult NearFlat(const dv::Vector3& a, const dv::Vector3& b, float eps) {
    const float d = dv::Vector3(a.x - b.x, 0, a.z - b.z).Magnitude();
    if (d <= eps) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << a << " vs " << b << " (" << d << " apart)";
}
