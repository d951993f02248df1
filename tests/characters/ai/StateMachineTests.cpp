/*
 * Drives people and beasts through their AI states in a stepped scene and checks the state they
 * reach, where they stand and how much health the player has left. A typical test places the
 * characters and the player, hands a state to SetCurrentState, then steps frames and looks at
 * StateOf, Playing or a position. By the timings noted in the tests 50 frames are one second, so a
 * frame count is a time limit. The player and stats come from the base fixture and carry over
 * between the cases of a loop, which is why the loops reset them and destroy their character.
 */
#include "../CharacterScene.h"

#include "../../engine/platform/LogCapture.h"

#include "characters/ai/BeastAttack.h"
#include "characters/ai/BeastIdleState.h"
#include "characters/ai/BeastPacificWalk.h"
#include "characters/ai/BeastTargetConvergence.h"
#include "characters/ai/ConvergenceGuardingState.h"
#include "characters/ai/DeadState.h"
#include "characters/ai/GuardingState.h"
#include "characters/ai/PeopleAttackAfterGuardingState.h"
#include "characters/ai/PeopleAttackAfterIdleState.h"
#include "characters/ai/PeopleIdleState.h"
#include "characters/ai/PeopleTargetConvergenceState.h"
#include "characters/ai/State.h"

namespace DuskvaneTest {

using namespace Duskvane::AI;

class StateMachineTest : public CharacterScene {
protected:
    // Drops the height before measuring, so a character standing higher or lower than its goal is
    // not counted as away from it: {3, 9, 4} is 5 from the origin.
    static float Flat(const dv::Vector3& a, const dv::Vector3& b) {
        return dv::Vector3::Distance({a.x, 0, a.z}, {b.x, 0, b.z});
    }
};

TEST_F(StateMachineTest, StatesAreMadeByTheirClassNames) {
    const char* names[] = {"PeopleIdleState",
                           "PeopleTargetConvergenceState",
                           "PeopleAttackAfterIdleState",
                           "GuardingState",
                           "ConvergenceGuardingState",
                           "PeopleAttackAfterGuardingState",
                           "DeadState",
                           "BeastPacificWalk",
                           "BeastIdleState",
                           "BeastTargetConvergence",
                           "BeastAttack"};
    for (const char* name : names) {
        const auto state = State::FromString(name);
        ASSERT_TRUE(state) << name;
        EXPECT_STREQ(state->TypeName(), name);
    }
    // The capture starts after the valid names and spans the whole loop, so lines add up from name
    // to name and the check asks for at least one.
    LogCapture log;
    for (const char* bad : {"WanderState", "MeleeAttackState", "CommonIdleState", ""}) {
        EXPECT_EQ(State::FromString(bad), nullptr) << bad;
        EXPECT_GE(log.Count(dv::LogLevel::Error, "Can't create state with name " + std::string(bad)), 1)
            << bad;
    }
}

TEST_F(StateMachineTest, AStateOfOneKindRefusesTheOtherKindsContext) {
    auto* beast = Beast("wolf", {0, 0, 0});
    auto* person = Person("man", {5, 0, 0});
    // Handle is called directly on temporary states with hand-made contexts, so the exception
    // reaches the test without passing through a character's update.
    BeastContext beastContext(nullptr, *beast);
    PeopleContext peopleContext(nullptr, *person);
    EXPECT_THROW(PeopleIdleState().Handle(beastContext), std::logic_error);
    EXPECT_THROW(BeastIdleState().Handle(peopleContext), std::logic_error);
}

TEST_F(StateMachineTest, ANearTargetBehindIsFacedOnTheSpotBeforeTheChaseCloses) {
    auto* chaser = Person("chaser", {0, 0, 0});
    Frames(1);
    MovePlayer({0, 0, -3});
    chaser->SetEnemyTranform(PlayerRoot());
    chaser->SetCurrentState(std::make_shared<PeopleTargetConvergenceState>());
    const dv::Vector3 start = chaser->GetTransform().Position();
    // 75 degrees in 0.5 s is 150 degrees a second, so the 120 take 0.8 s or 40 frames. After these
    // 25 about 15 are left, well within the 50 allowed below.
    Frames(25); // half a second: 75 degrees of the 120 it needs
    EXPECT_FALSE(chaser->IsLookingAtEnemy());
    EXPECT_LT(Flat(chaser->GetTransform().Position(), start), 0.05f) << "no step before it faces the target";
    ASSERT_TRUE(FramesUntil([&] { return chaser->IsLookingAtEnemy(); }, 50));
    // Facing the target comes first and closing in second; the attack state marks the end of the
    // chase, and the distance is checked only then.
    ASSERT_TRUE(FramesUntil([&] { return StateOf(*chaser) == "PeopleAttackAfterIdleState"; }, 150));
    EXPECT_LT(Flat(chaser->GetTransform().Position(), PlayerRoot()->Position()), 2.0f);
}

// A blow takes 10 health, 0.2 s after it starts. Both cases start it in the same way and differ
// only in where the player is when the delay ends.
TEST_F(StateMachineTest, ABlowLandsOnlyIfTheTargetIsStillInReachWhenItsDelayIsOver) {
    struct Case {
        const char* name;
        bool stepsAway;
        int expectedHealth;
    } cases[] = {{"stays", false, 90}, {"steps away within 0.2 s", true, 100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The stats belong to the fixture, so without this the second case would start from the 90
        // left by the first.
        stats->health = 100;
        MovePlayer({0, 0, 1.5f});
        auto* fighter = Person(std::string("f_") + c.name, {0, 0, 0});
        Frames(1);
        fighter->SetEnemyTranform(PlayerRoot());
        fighter->SetCurrentState(std::make_shared<PeopleAttackAfterIdleState>());
        // One frame starts the blow. The player has to move after that and before the delay is
        // over, or the case would test the choice of target instead of the hit.
        Frames(1);
        ASSERT_TRUE(fighter->IsAttackAnimationPlaying());
        if (c.stepsAway) MovePlayer({0, 0, 3});
        Frames(15); // 0.3 s
        EXPECT_EQ(stats->Health(), c.expectedHealth);
        // Otherwise this fighter would still be in the scene, striking at the player, during the
        // next case.
        dv::GameObject::DestroyImmediate(&fighter->GetGameObject());
    }
}

TEST_F(StateMachineTest, BlowsComeAtTheirIntervalWithTheGuardStanceBetween) {
    MovePlayer({0, 0, 1.5f});
    auto* fighter = Person("fighter", {0, 0, 0});
    // The interval runs from the start of one blow to the start of the next: blows start at 0 and
    // 2 s and land at about 0.2 and 2.2 s, which gives 90 at 1.2 s and 80 at 2.3 s.
    fighter->intervalBetweenAttack = 2;
    Frames(1);
    fighter->SetEnemyTranform(PlayerRoot());
    fighter->SetCurrentState(std::make_shared<PeopleAttackAfterIdleState>());
    Frames(60); // 1.2 s: the first blow is over, the pause is not
    EXPECT_EQ(stats->Health(), 90);
    EXPECT_EQ(Playing(*fighter), "BeforeAttack");
    Frames(55); // 2.3 s: the pause ended at 2 s, the blow landed 0.2 s later
    EXPECT_EQ(stats->Health(), 80) << "the second blow after 2 s";
    EXPECT_TRUE(fighter->IsAttackAnimationPlaying());
}

TEST_F(StateMachineTest, ABeastThatFindsAnEnemyWhileRestingNeverWalksOnFromThatRest) {
    struct Case {
        const char* name;
        bool enemyNear;
        bool walksOn;
    } cases[] = {{"enemy near", true, false}, {"nobody near", false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* wolf = Beast(std::string("wolf_") + c.name, {0, 0, 0});
        // Equal bounds fix the rest at one second, so the 100 frames below reach well past its
        // end.
        wolf->minTimeToSit = wolf->maxTimeToSit = 1;
        wolf->distToAttack = 0.5f; // it keeps chasing without ever striking
        // The player stands at the same place in both cases; only this list decides whether the
        // wolf sees an enemy in it.
        wolf->enemies = c.enemyNear ? std::vector<std::string>{"player"} : std::vector<std::string>{};
        MovePlayer({0, 0, 20});
        wolf->SetCurrentState(std::make_shared<BeastIdleState>());
        bool walked = false;
        for (int f = 0; f < 100; ++f) {
            engine.Step(frame);
            // Looked at after every step and kept once true, because a walk that began and ended
            // inside the loop would not show in the final state.
            walked = walked || StateOf(*wolf) == "BeastPacificWalk";
        }
        EXPECT_EQ(walked, c.walksOn);
        if (c.enemyNear) {
            EXPECT_EQ(StateOf(*wolf), "BeastTargetConvergence");
        }
        dv::GameObject::DestroyImmediate(&wolf->GetGameObject());
    }
}

TEST_F(StateMachineTest, AZonePersonTakesAGuardPointAtOnceAndOneWithoutAZoneStaysIdle) {
    Zone(2, {20, 0, 0}, 10);
    auto* zoned = Person("zoned", {20, 0, 0});
    zoned->SetSpawnZoneIndex(2);
    zoned->Aggresion = false;
    auto* loner = Person("loner", {-20, 0, 0});
    loner->Aggresion = false;
    Frames(2);
    ASSERT_TRUE(zoned->PointToGuardPosition());
    // Half of the 10 given to Zone, plus a hundredth for rounding.
    EXPECT_LE(Flat(*zoned->PointToGuardPosition(), {20, 0, 0}), 5.01f);
    EXPECT_EQ(StateOf(*zoned), "GuardingState");
    Frames(50);
    EXPECT_EQ(StateOf(*loner), "PeopleIdleState");
    // Without a zone there is no guard point at all, as opposed to one at the person's own place.
    EXPECT_FALSE(loner->PointToGuardPosition());
    EXPECT_LT(Flat(loner->GetTransform().Position(), {-20, 0, 0}), 0.05f);
}

TEST_F(StateMachineTest, AGuardThatLosesItsTargetWalksBackToItsPoint) {
    MovePlayer({0, 0, 40}); // near enough for the AI, too far to be chosen
    auto* guard = Person("guard", {0, 0, 0});
    // The guard's only enemy is the raider, who has no enemies and no aggression and so does not
    // fight back or chase.
    guard->enemies = {"raider"};
    auto* raider = Person("raider", {10, 0, 0});
    raider->enemies = {};
    raider->Aggresion = false;
    Frames(1);
    guard->SetPointToGuard({0, 0, 0});
    guard->SetCurrentState(std::make_shared<GuardingState>());
    ASSERT_TRUE(FramesUntil([&] { return StateOf(*guard) == "PeopleAttackAfterGuardingState"; }, 400));
    // Shows that the guard really left its point; otherwise the walk back below would prove
    // nothing.
    EXPECT_GT(Flat(guard->GetTransform().Position(), {0, 0, 0}), 5.0f);
    raider->SetHealth(0);
    ASSERT_TRUE(FramesUntil([&] { return StateOf(*guard) == "GuardingState"; }, 5));
    ASSERT_TRUE(FramesUntil([&] { return guard->DoneGuardTargetPosition(); }, 400));
    // The arrival is noticed between frames, so one more step lets the standing animation take
    // over.
    Frames(1);
    EXPECT_EQ(Playing(*guard), "Stay");
}

// Both conditions must hold: 29 minutes at distance 60 and 30 minutes at distance 30 each keep the
// body, and only 30 minutes at 60 removes it.
TEST_F(StateMachineTest, ACorpseIsRemovedAfterHalfAnHourOfGameTimeOutOfThePlayersSight) {
    struct Case {
        const char* name;
        int minutes;
        float playerDistance;
        bool removed;
    } cases[] = {{"29 minutes, far", 29, 60, false},
                 {"30 minutes, near", 30, 30, false},
                 {"30 minutes, far", 30, 60, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* body = Person(std::string("body_") + c.name, {0, 0, 0});
        body->SetHealth(0);
        Frames(2);
        // Taken while the body still exists. After the removal the raw pointer must not be used,
        // whereas the handle turns false and can be tested.
        dv::Handle<Duskvane::PeopleController> handle(body);
        EXPECT_EQ(StateOf(*body), "DeadState");
        // Counted from the recorded time of death, not from the clock's present value, so the age
        // is exact: 30 minutes are 1800 s.
        clock->SetGameTimeWithoutNotify(body->TimeOfDead().AddSeconds(c.minutes * 60));
        MovePlayer({0, 0, c.playerDistance});
        Frames(1);
        EXPECT_EQ(!handle, c.removed);
        if (handle) dv::GameObject::DestroyImmediate(&handle->GetGameObject());
    }
}

} // namespace DuskvaneTest
