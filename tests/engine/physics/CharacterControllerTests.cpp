// The player's capsule: walking up slopes and ledges it may climb, stopping at walls and steep
// faces, the grounded flag after each move, and teleporting by setting the position.
#include "PhysicsScene.h"

#include "engine/physics/CharacterController.h"

#include <cmath>

namespace {

using dv::CharacterController;
using dv::Quaternion;
using dv::Vector3;

class ControllerTest : public PhysicsScene {
protected:
    void SetUp() override {
        PhysicsScene::SetUp();
        Floor();
    }
    CharacterController* Player(const Vector3& feet) {
        dv::GameObject* go = Make("player", feet, 10);
        auto* body = go->AddComponent<CharacterController>();
        body->center = {0, 1, 0}; // the object stands at the feet
        return body;
    }
    /// A ramp rising along +z from the floor at z = start, `length` long at `degrees`.
    void Ramp(float start, float length, float degrees) {
        const float a = degrees * dv::Mathf::Deg2Rad, thickness = 0.2f;
        // Centre of the top face at half the length, then down half the thickness along its normal.
        const Vector3 top(0, std::sin(a) * length / 2, start + std::cos(a) * length / 2);
        const Vector3 normal(0, std::cos(a), -std::sin(a));
        auto* ramp = Box("ramp", top - normal * (thickness / 2), {4, thickness, length});
        ramp->GetTransform().SetRotation(Quaternion::Euler(-degrees, 0, 0));
    }
    /// Walks like the game does: a speed along `direction` plus gravity gathered while airborne.
    void Walk(CharacterController& body, const Vector3& direction, float speed, int frames,
              std::vector<uint32_t>* flags = nullptr) {
        const float dt = dv::Time::FixedDeltaTime();
        for (int i = 0; i < frames; ++i) {
            fallSpeed = body.IsGrounded() ? -1.0f : fallSpeed - 9.81f * dt;
            const uint32_t f = body.Move((direction * speed + Vector3(0, fallSpeed, 0)) * dt);
            if (flags) flags->push_back(f);
            Frames(1);
        }
    }
    float fallSpeed = 0;
};

TEST_F(ControllerTest, WalksUpASlopeAndStopsGroundedAtTheWallOnTop) {
    const float degrees = 25, length = 8;
    Ramp(2, length, degrees);
    const float top = std::sin(degrees * dv::Mathf::Deg2Rad) * length;         // about 3.38
    const float rampEnd = 2 + std::cos(degrees * dv::Mathf::Deg2Rad) * length; // about 9.25
    Box("platform", {0, top / 2, rampEnd + 3}, {4, top, 6});
    Box("wall", {0, top + 2, rampEnd + 6.5f}, {4, 4, 1}); // its face at rampEnd + 6
    CharacterController* body = Player({0, 0, 0});

    std::vector<uint32_t> flags;
    float lastY = 0;
    int climbingFrames = 0, groundedWhileClimbing = 0;
    const float dt = dv::Time::FixedDeltaTime();
    for (int i = 0; i < 400; ++i) {
        fallSpeed = body->IsGrounded() ? -1.0f : fallSpeed - 9.81f * dt;
        flags.push_back(body->Move(Vector3(0, fallSpeed, 4) * dt));
        Frames(1);
        const Vector3 p = body->GetTransform().Position();
        ASSERT_LT(p.z, rampEnd + 6 - 0.5f + 1e-3f) << "through the wall at frame " << i;
        if (p.z > 3 && p.z < rampEnd - 0.5f) {
            ++climbingFrames;
            groundedWhileClimbing += body->IsGrounded();
            EXPECT_GE(p.y, lastY - 1e-3f) << "slid back at frame " << i;
        }
        lastY = p.y;
    }
    const Vector3 end = body->GetTransform().Position();
    EXPECT_NEAR(end.y, top, 0.05f);
    EXPECT_NEAR(end.z, rampEnd + 6 - 0.5f, 0.1f);
    EXPECT_TRUE(body->IsGrounded());
    EXPECT_TRUE(flags.back() & dv::CollisionFlagsSides);
    EXPECT_GT(climbingFrames, 50);
    EXPECT_GE(groundedWhileClimbing, climbingFrames - 2);
}

TEST_F(ControllerTest, ClimbsLedgesUpToTheStepOffsetAndNoHigher) {
    struct Case {
        float ledge;
        bool climbs;
    };
    for (const Case c : {Case{0.2f, true}, Case{0.28f, true}, Case{0.45f, false}, Case{1.0f, false}}) {
        SCOPED_TRACE(c.ledge);
        dv::Engine fresh; // each ledge in its own scene
        Floor();
        Box("ledge", {0, c.ledge / 2, 8}, {4, c.ledge, 10}); // its face at z = 3
        CharacterController* body = Player({0, 0, 0});
        body->stepOffset = 0.3f;
        fallSpeed = 0;
        Walk(*body, Vector3::forward(), 3, 120);
        const Vector3 p = body->GetTransform().Position();
        if (c.climbs) {
            EXPECT_NEAR(p.y, c.ledge, 0.02f);
            EXPECT_GT(p.z, 5.0f);
        } else {
            EXPECT_NEAR(p.y, 0, 0.02f);
            EXPECT_NEAR(p.z, 3 - 0.5f, 0.05f);
        }
        EXPECT_TRUE(body->IsGrounded());
    }
}

TEST_F(ControllerTest, SlopesSteeperThanTheLimitAreWalls) {
    Ramp(2, 8, 60);
    CharacterController* body = Player({0, 0, 0});
    body->slopeLimit = 45;
    Walk(*body, Vector3::forward(), 4, 200);
    const Vector3 p = body->GetTransform().Position();
    EXPECT_LT(p.y, 0.35f); // no higher than a step
    EXPECT_LT(p.z, 2.5f);
}

TEST_F(ControllerTest, FallsOntoTheGroundAndHitsTheCeilingWhenJumping) {
    Box("ceiling", {0, 4.5f, 0}, {4, 1, 4}); // underside at 4
    CharacterController* body = Player({0, 3, 0});
    Walk(*body, Vector3::zero(), 0, 60);
    EXPECT_TRUE(body->IsGrounded());
    EXPECT_NEAR(body->GetTransform().Position().y, 0, 0.02f);
    const uint32_t jump = body->Move({0, 3, 0}); // head starts at 2, the ceiling is 2 higher
    EXPECT_TRUE(jump & dv::CollisionFlagsAbove);
    EXPECT_FALSE(body->IsGrounded());
    EXPECT_NEAR(body->GetTransform().Position().y, 2, 0.1f);
}

TEST_F(ControllerTest, SettingThePositionTeleportsExactlyAndTheCapsuleNeverTilts) {
    CharacterController* body = Player({0, 0, 0});
    dv::Transform& t = body->GetTransform();
    t.SetRotation(Quaternion::Euler(90, 30, 0)); // whatever the object's rotation, the capsule stands
    Frames(1);
    t.SetPosition({30, 5, -7});
    EXPECT_TRUE(Near(body->GetBounds().center, {30, 6, -7}, 1e-5f));
    EXPECT_TRUE(Near(body->GetBounds().extents, {0.5f, 1, 0.5f}, 1e-4f));
    body->Move({1, 0, 0}); // open air: nothing in the way
    EXPECT_EQ(t.Position(), Vector3(31, 5, -7));
    Frames(1);
    EXPECT_EQ(t.Position(), Vector3(31, 5, -7)); // the physics step leaves it alone
    EXPECT_TRUE(Near(body->GetBounds().center, {31, 6, -7}, 1e-5f));
    EXPECT_TRUE(Near(body->Velocity(), Vector3(1, 0, 0) / dv::Time::DeltaTime(), 1e-2f));
}

TEST_F(ControllerTest, StartingInsideSolidGeometryPushesTheCapsuleOut) {
    Box("crate", {0, 0.5f, 0}, {2, 1, 2});
    CharacterController* body = Player({0, 0.6f, 0}); // feet 0.4 below the crate's top
    body->Move({0, -0.01f, 0});
    EXPECT_GT(body->GetTransform().Position().y, 0.98f);
    EXPECT_LT(body->GetTransform().Position().y, 1.1f);
}

TEST_F(ControllerTest, MovingBeforeTheFirstStepUsesTheFieldsSetAfterAdding) {
    CharacterController* body = Player({0, 0.5f, 0});
    body->radius = 0.3f;
    body->height = 1.0f;
    body->center = {0, 0.5f, 0};
    Walk(*body, Vector3::zero(), 0, 30);
    EXPECT_NEAR(body->GetTransform().Position().y, 0, 0.02f);
    EXPECT_TRUE(Near(body->GetBounds().extents, {0.3f, 0.5f, 0.3f}, 1e-4f));
}

} // namespace
