// Bodies under the simulation: falling and resting, forces, projectiles moved by script reporting
// their contacts to whoever listens, the ragdoll switch, the collision matrix, the frozen clock and
// determinism.
#include "PhysicsScene.h"

#include "engine/physics/CharacterController.h"
#include "engine/physics/Ragdoll.h"

#include <cstring>

namespace {

using dv::GameObject;
using dv::Physics;
using dv::Quaternion;
using dv::Rigidbody;
using dv::Vector3;

class RigidbodyTest : public PhysicsScene {
protected:
    Rigidbody* Ball(const std::string& name, const Vector3& at, float radius = 0.5f) {
        auto* sphere = Sphere(name, at, radius);
        return sphere->GetGameObject().AddComponent<Rigidbody>();
    }
};

TEST_F(RigidbodyTest, DynamicBodyFallsAndComesToRestOnTheFloor) {
    Floor();
    Rigidbody* ball = Ball("ball", {0, 5, 0});
    Frames(10);
    const float early = ball->GetTransform().Position().y;
    EXPECT_LT(early, 5.0f);
    EXPECT_LT(ball->Velocity().y, -1.0f);
    Frames(200);
    EXPECT_NEAR(ball->GetTransform().Position().y, 0.5f, 0.02f);
    EXPECT_LT(ball->Velocity().Magnitude(), 0.05f);
}

TEST_F(RigidbodyTest, EveryForceModeChangesVelocityByItsOwnRule) {
    Physics::SetGravity(Vector3::zero());
    const float dt = dv::Time::FixedDeltaTime();
    struct Case {
        dv::ForceMode mode;
        float amount; ///< chosen so that each gives a body of 2 kg one metre per second more
    };
    const Case cases[] = {{dv::ForceMode::Force, 2 / dt},
                          {dv::ForceMode::Acceleration, 1 / dt},
                          {dv::ForceMode::Impulse, 2},
                          {dv::ForceMode::VelocityChange, 1}};
    float x = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.mode));
        Rigidbody* body = Ball("ball", {x += 10, 0, 0});
        body->mass = 2;
        body->SetVelocity({0, 0, 3});
        Frames(1);
        body->AddForce({c.amount, 0, 0}, c.mode);
        Frames(1);
        EXPECT_TRUE(Near(body->Velocity(), {1, 0, 3}, 1e-3f));
        Frames(1); // forces last one step only
        EXPECT_TRUE(Near(body->Velocity(), {1, 0, 3}, 1e-3f));
    }
}

TEST_F(RigidbodyTest, ScriptMovedProjectileReportsItsFirstContactOnce) {
    // Per-step speeds from a crawl to well past the wall's thickness in one step.
    for (float perStep : {0.05f, 0.4f, 1.7f}) {
        SCOPED_TRACE(perStep);
        dv::Engine fresh;
        auto* wall = Box("wall", {0, 1, 10}, {4, 4, 0.2f}); // near face at z = 9.9
        auto* wallLog = wall->GetGameObject().AddComponent<ContactLog>();
        Rigidbody* shot = Ball("shot", {0, 1, 0}, 0.1f);
        shot->isKinematic = true;
        auto* shotLog = shot->GetGameObject().AddComponent<ContactLog>();
        for (int i = 0; i < int(14 / perStep); ++i) {
            shot->GetTransform().SetPosition(shot->GetTransform().Position() + Vector3(0, 0, perStep));
            Frames(1);
        }
        ASSERT_EQ(shotLog->collisions.size(), 1u);
        ASSERT_EQ(wallLog->collisions.size(), 1u);
        const dv::Collision& hit = shotLog->collisions[0];
        EXPECT_EQ(hit.gameObject, &wall->GetGameObject());
        ASSERT_FALSE(hit.contacts.empty());
        EXPECT_NEAR(hit.contacts[0].point.z, 9.9f, 0.11f);
        EXPECT_TRUE(Near(hit.contacts[0].normal, {0, 0, -1}, 1e-2f)); // out of the wall, toward the shot
        EXPECT_NEAR(hit.relativeVelocity.z, perStep / dv::Time::FixedDeltaTime(), 1e-2f);
        // The wall sees the same contact from its side.
        EXPECT_TRUE(Near(wallLog->collisions[0].contacts[0].normal, {0, 0, 1}, 1e-2f));
        EXPECT_EQ(wallLog->collisions[0].collider, shot->GetComponent<dv::Collider>());
    }
}

TEST_F(RigidbodyTest, WhoeverListensHearsEveryContactOfAProjectileAfterTheFirst) {
    // A shot and two walls in its way; the listener sits on one side only, the other side has
    // nothing but its collider (and body). Each is told of both walls, slow or faster than a wall.
    const struct {
        const char* name;
        bool onShot, onWalls;
    } cases[] = {{"on the shot", true, false}, {"on the walls", false, true}, {"on both", true, true}};
    for (const auto& c : cases)
        for (float perStep : {0.05f, 1.7f}) {
            SCOPED_TRACE(std::string(c.name) + ", " + std::to_string(perStep) + " a step");
            dv::Engine fresh;
            Floor(); // the shot flies over it, nobody hears the floor
            std::vector<std::string> log;
            for (float z : {5.0f, 10.0f}) {
                auto* wall = Box("wall" + std::to_string(int(z)), {0, 1, z}, {4, 4, 0.2f});
                if (c.onWalls) wall->GetGameObject().AddComponent<ContactLog>()->log = &log;
            }
            Rigidbody* shot = Ball("shot", {0, 1, 0}, 0.1f);
            shot->isKinematic = true;
            if (c.onShot) shot->GetGameObject().AddComponent<ContactLog>()->log = &log;
            for (int i = 0; i < int(14 / perStep); ++i) {
                shot->GetTransform().SetPosition(shot->GetTransform().Position() + Vector3(0, 0, perStep));
                Frames(1);
            }
            std::vector<std::string> expected;
            for (const char* wall : {"wall5", "wall10"}) {
                if (c.onWalls) expected.push_back(std::string(wall) + ".Hit:shot"); // the first to join
                if (c.onShot) expected.push_back(std::string("shot.Hit:") + wall);
            }
            EXPECT_EQ(log, expected);
        }
}

TEST_F(RigidbodyTest, RagdollSwitchFreesPosedLimbsWithoutTheirBumpingEachOther) {
    Floor();
    GameObject* root = Make("man", {0, 2, 0});
    std::vector<Rigidbody*> limbs;
    std::vector<ContactLog*> logs;
    for (int i = 0; i < 3; ++i) {
        GameObject* limb =
            dv::Engine::Current().ActiveScene().CreateGameObject("limb", &root->GetTransform());
        limb->GetTransform().SetLocalPosition({0, 0.6f * float(i), 0}); // overlapping capsules
        auto* capsule = limb->AddComponent<dv::CapsuleCollider>();
        capsule->radius = 0.2f;
        capsule->height = 1.0f;
        auto* body = limb->AddComponent<Rigidbody>();
        body->isKinematic = true;
        limbs.push_back(body);
        logs.push_back(limb->AddComponent<ContactLog>());
    }
    auto* ragdoll = root->AddComponent<dv::Ragdoll>();
    EXPECT_EQ(ragdoll->bodies.size(), 3u);
    EXPECT_FALSE(ragdoll->IsRagdollActive());
    Frames(20);
    EXPECT_TRUE(Near(limbs[2]->GetTransform().Position(), {0, 3.2f, 0}, 1e-5f)); // posed: held in place

    ragdoll->SetRagdollActive(true);
    Frames(150);
    for (size_t i = 0; i < limbs.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_LT(limbs[i]->GetTransform().Position().y, 1.0f); // collapsed onto the floor
        EXPECT_GT(limbs[i]->GetTransform().Position().y, 0.0f);
        EXPECT_LT(limbs[i]->Velocity().Magnitude(), 0.5f); // not flung apart
        for (const dv::Collision& c : logs[i]->collisions)
            EXPECT_EQ(c.gameObject->Name(), "floor");
    }

    ragdoll->SetRagdollActive(false);
    const Vector3 held = limbs[0]->GetTransform().Position();
    limbs[0]->GetTransform().SetPosition(held + Vector3(0, 1, 0)); // posed again: the animation moves it
    Frames(20);
    EXPECT_TRUE(Near(limbs[0]->GetTransform().Position(), held + Vector3(0, 1, 0), 1e-5f));
}

TEST_F(RigidbodyTest, LayersTheMatrixSeparatesPassThroughEachOther) {
    constexpr int kDebris = 12;
    Floor();
    Rigidbody* ball = Ball("ball", {0, 2, 0});
    ball->GetGameObject().SetLayer(kDebris);
    Physics::IgnoreLayerCollision(kDebris, 0);
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(0, kDebris));
    Frames(60);
    EXPECT_LT(ball->GetTransform().Position().y, -1.0f);
}

TEST_F(RigidbodyTest, NothingMovesWhileTheTimeScaleIsZero) {
    Rigidbody* ball = Ball("ball", {0, 5, 0});
    Frames(5);
    const Vector3 at = ball->GetTransform().Position();
    dv::Time::SetTimeScale(0);
    Frames(30);
    EXPECT_EQ(ball->GetTransform().Position(), at);
    dv::Time::SetTimeScale(1);
    Frames(1);
    EXPECT_LT(ball->GetTransform().Position().y, at.y);
}

TEST_F(RigidbodyTest, TeleportingABodyPlacesItExactly) {
    Rigidbody* ball = Ball("ball", {0, 5, 0});
    Frames(5);
    ball->GetTransform().SetPositionAndRotation({7, 9, 11}, Quaternion::Euler(0, 90, 0));
    Frames(1);
    const Vector3 p = ball->GetTransform().Position();
    EXPECT_FLOAT_EQ(p.x, 7);
    EXPECT_FLOAT_EQ(p.z, 11);
    EXPECT_LT(p.y, 9.0f);
    EXPECT_GT(p.y, 8.9f); // one step of its fall, keeping its speed
}

/// Bodies tumbling onto a floor and a walker, all built from the same inputs.
std::vector<float> RunPile() {
    dv::Engine engine;
    auto* floor = engine.ActiveScene().CreateGameObject("floor")->AddComponent<dv::BoxCollider>();
    floor->size = {40, 1, 40};
    floor->GetTransform().SetPosition({0, -0.5f, 0});
    std::vector<Rigidbody*> bodies;
    for (int i = 0; i < 12; ++i) {
        GameObject* go = engine.ActiveScene().CreateGameObject("crate");
        go->GetTransform().SetPositionAndRotation(
            {0.3f * float(i % 3), 1.0f + 1.1f * float(i), 0.2f * float(i % 2)},
            Quaternion::Euler(float(i) * 17, float(i) * 29, 0));
        go->AddComponent<dv::BoxCollider>();
        bodies.push_back(go->AddComponent<Rigidbody>());
    }
    GameObject* walker = engine.ActiveScene().CreateGameObject("walker");
    walker->GetTransform().SetPosition({-5, 0, 0});
    auto* body = walker->AddComponent<dv::CharacterController>();
    body->center = {0, 1, 0};
    std::vector<float> out;
    for (int frame = 0; frame < 240; ++frame) {
        body->Move(Vector3(1.5f, -0.5f, 0.3f) * dv::Time::FixedDeltaTime());
        engine.Step(dv::Time::FixedDeltaTime());
    }
    for (Rigidbody* b : bodies) {
        const Vector3 p = b->GetTransform().Position();
        const Quaternion q = b->GetTransform().Rotation();
        out.insert(out.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w});
    }
    const Vector3 w = walker->GetTransform().Position();
    out.insert(out.end(), {w.x, w.y, w.z});
    return out;
}

TEST(PhysicsDeterminism, SameInputsGiveBitIdenticalResults) {
    const std::vector<float> first = RunPile();
    const std::vector<float> second = RunPile();
    ASSERT_EQ(first.size(), second.size());
    EXPECT_EQ(std::memcmp(first.data(), second.data(), first.size() * sizeof(float)), 0);
    // The pile really moved: the top crate fell well below where it started.
    EXPECT_LT(first[11 * 7 + 1], 10.0f);
}

} // namespace
