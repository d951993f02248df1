// A figure's ragdoll: limb bodies on its bones, held together at the bones' joints once freed
// (whoever frees them), lying on the ground afterwards; posed limbs keep their colliders out of the
// way of rays and out of the simulation.
#include "PhysicsScene.h"

#include "engine/animation/Animator.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Ragdoll.h"
#include "engine/scene/Templates.h"

#include <map>

namespace {

using dv::Rigidbody;
using dv::Vector3;

// Tests a figure's limbs in two states: posed by the animation, and let go into the simulation.
// The setup puts one figure on a floor, lists its limb bodies with their rest positions and runs a
// few frames of the animation. A test then either frees the bodies itself through LetGo, which
// never calls the ragdoll component, or asks the component with SetRagdollActive. Joint counts,
// collider states and limb positions are read only after at least one more frame, since that is
// when the change has taken effect.
class FigureRagdoll : public PhysicsScene {
protected:
    void SetUp() override {
        PhysicsScene::SetUp();
        Floor();
        figure = dv::Templates::Instantiate("Figures/Soldier", {0, 0, 0}, dv::Quaternion::Euler(0, 30, 0));
        ASSERT_NE(figure, nullptr);
        ragdoll = figure->GetComponent<dv::Ragdoll>();
        ASSERT_NE(ragdoll, nullptr);
        // The rest positions are read before Play and before the first frame, so they are the
        // template's own and not some pose of the run.
        for (Rigidbody* body : figure->GetComponentsInChildren<Rigidbody>(true)) {
            limbs.push_back(body);
            rest[body] = body->GetTransform().LocalPosition();
        }
        figure->GetComponent<dv::Animator>()->Play("Run");
        // Every test starts with the limbs in the middle of the run, already moved by the
        // animation.
        Frames(10);
    }
    /// What the game does when a person dies: the animator off, every body let go.
    void LetGo() {
        // The animator must stop as well, or it would go on posing the bones that the simulation
        // now moves.
        figure->GetComponent<dv::Animator>()->SetEnabled(false);
        for (Rigidbody* body : limbs) {
            body->isKinematic = false;
            body->useGravity = true;
            body->freezeRotation = false;
        }
    }
    dv::GameObject* figure = nullptr;
    dv::Ragdoll* ragdoll = nullptr;
    std::vector<Rigidbody*> limbs;
    std::map<Rigidbody*, Vector3> rest;
};

TEST_F(FigureRagdoll, PosedLimbsFollowTheAnimationWithTheirCollidersOff) {
    EXPECT_FALSE(ragdoll->IsRagdollActive());
    // The loop below would pass on an empty list, so the figure must first prove to have limbs.
    EXPECT_GE(limbs.size(), 10u);
    for (Rigidbody* body : limbs) {
        EXPECT_TRUE(body->isKinematic);
        EXPECT_FALSE(body->GetGameObject().GetComponent<dv::Collider>()->Enabled())
            << body->GetGameObject().Name();
    }
    dv::RaycastHit hit;
    // The ray runs at height 1.2 from z = -3 to z = 3, straight through the place where the figure
    // stands at the origin.
    EXPECT_FALSE(dv::Physics::Raycast(Vector3(0, 1.2f, -3), Vector3(0, 0, 1), hit, 6))
        << "nothing of the figure stops a ray";
}

TEST_F(FigureRagdoll, FreedLimbsFallTogetherHeldAtTheirJointsAndComeToRestOnTheGround) {
    LetGo();
    Frames(1);
    EXPECT_TRUE(ragdoll->IsRagdollActive());
    // Limbs joined as a tree have one joint fewer than there are limbs: 11 bodies would need 10
    // joints.
    EXPECT_EQ(ragdoll->JointCount(), limbs.size() - 1) << "every limb but the hips hangs on another";
    EXPECT_EQ(dv::PhysicsWorld::Of(engine).JointCount(), limbs.size() - 1);
    Frames(600);
    for (Rigidbody* body : limbs) {
        SCOPED_TRACE(body->GetGameObject().Name());
        const Vector3 p = body->GetTransform().Position();
        EXPECT_GT(p.y, 0.0f);
        EXPECT_LT(p.y, 0.6f) << "collapsed";
        EXPECT_LT(body->Velocity().Magnitude(), 0.3f) << "at rest, not flung about";
        // A joint holds: the bone stays where its parent bone has it, give or take the joint's play.
        if (body->GetGameObject().Name() != "Hips") {
            // The local position is measured from the parent bone, so a limb swinging about its
            // joint leaves it unchanged and only a joint pulled apart shows up. The hips hang on
            // no other limb and travel with the fall, hence the exception.
            EXPECT_LT((body->GetTransform().LocalPosition() - rest[body]).Magnitude(), 0.08f);
        }
    }
    // The posed limbs had their colliders off, so letting go must also have switched them on.
    EXPECT_TRUE(figure->GetComponentInChildren<dv::CapsuleCollider>()->Enabled());
    EXPECT_TRUE(figure->GetComponentInChildren<Rigidbody>()->Enabled());
}

TEST_F(FigureRagdoll, LimbsLetGoWhileTheFigureIsCarriedKeepTheSpeedTheyWereMovedAt) {
    for (int i = 0; i < 10; ++i) {
        // Only the root is moved. The limbs are still kinematic, so the speed they keep must come
        // from how far they were carried in each step.
        figure->GetTransform().SetPosition(figure->GetTransform().Position() + Vector3(0, 0, 0.06f));
        Frames(1);
    }
    // With a step of 0.02 s, 0.06 units a step would be 3 units per second.
    const float carried = 0.06f / dv::Time::FixedDeltaTime();
    LetGo();
    Frames(1);
    // Each limb also swings with the run; the body as a whole flies on as it was carried.
    float forward = 0;
    // Dividing each term by the number of limbs makes the sum their mean speed along z.
    for (Rigidbody* body : limbs)
        forward += body->Velocity().z / float(limbs.size());
    EXPECT_GT(forward, 0.7f * carried);
}

TEST_F(FigureRagdoll, PosedAgainTheJointsGoAndALimbsBodyGoneTakesItsJointWithIt) {
    // This time the component frees the limbs, and the number of joints must be the same as after
    // LetGo.
    ragdoll->SetRagdollActive(true);
    Frames(20);
    ASSERT_EQ(dv::PhysicsWorld::Of(engine).JointCount(), limbs.size() - 1);
    // Only the body component goes, the bone stays. The list still holds the pointer to it, so
    // from here on only the list's size may be used.
    dv::GameObject::DestroyImmediate(
        figure->GetTransform().Find("Hips/UpperLegL/LowerLegL")->GetGameObject().GetComponent<Rigidbody>());
    Frames(2);
    // Just one joint goes with the body: of 10 joints among 11 limbs, 9 remain.
    EXPECT_EQ(dv::PhysicsWorld::Of(engine).JointCount(), limbs.size() - 2);
    ragdoll->SetRagdollActive(false);
    Frames(2);
    EXPECT_EQ(dv::PhysicsWorld::Of(engine).JointCount(), 0u);
    EXPECT_FALSE(figure->GetComponentInChildren<dv::CapsuleCollider>(true)->Enabled());
}

TEST_F(FigureRagdoll, EachFiguresLimbsIgnoreOneAnotherButMeetTheOtherFiguresAndTheGround) {
    dv::GameObject* other =
        dv::Templates::Instantiate("Figures/Soldier", {3, 0, 0}, dv::Quaternion::identity());
    ASSERT_NE(other, nullptr);
    // Goes by way of the bodies, so that only colliders sitting on limbs are compared.
    const auto collidersOf = [](dv::GameObject& root) {
        std::vector<dv::Collider*> found;
        for (Rigidbody* body : root.GetComponentsInChildren<Rigidbody>(true))
            for (dv::Collider* c : body->GetGameObject().GetComponents<dv::Collider>())
                found.push_back(c);
        return found;
    };
    const std::vector<dv::Collider*> own = collidersOf(*figure), theirs = collidersOf(*other);
    // The checks at the end use the first three colliders.
    ASSERT_GT(own.size(), 2u);
    ASSERT_EQ(own.size(), theirs.size());
    auto* ground = engine.ActiveScene().CreateGameObject("Ground")->AddComponent<dv::BoxCollider>();
    for (size_t i = 0; i < own.size(); ++i) {
        // Starting at i + 1 visits each pair once and never pairs a collider with itself. The
        // second check passes its pair the other way round, as the order must not matter.
        for (size_t j = i + 1; j < own.size(); ++j) {
            EXPECT_TRUE(dv::Physics::GetIgnoreCollision(*own[i], *own[j])) << i << " and " << j;
            EXPECT_TRUE(dv::Physics::GetIgnoreCollision(*theirs[j], *theirs[i])) << i << " and " << j;
        }
        for (dv::Collider* c : theirs)
            EXPECT_FALSE(dv::Physics::GetIgnoreCollision(*own[i], *c))
                << "limb " << i << " of another figure";
        EXPECT_FALSE(dv::Physics::GetIgnoreCollision(*own[i], *ground));
    }
    // A group made later takes its colliders out of the one they were in.
    dv::Collider* moved[] = {own[0], theirs[0]};
    // Takes one collider out of each figure's group. The first limb of this figure now ignores the
    // other figure's first limb but meets its own second one, while the second and third still
    // ignore each other.
    dv::Physics::IgnoreCollisionsAmong(moved);
    EXPECT_TRUE(dv::Physics::GetIgnoreCollision(*own[0], *theirs[0]));
    EXPECT_FALSE(dv::Physics::GetIgnoreCollision(*own[0], *own[1]));
    EXPECT_TRUE(dv::Physics::GetIgnoreCollision(*own[1], *own[2]));
}

} // namespace
