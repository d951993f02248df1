/*
 * Puts characters into the shared fixture scene and checks how they take hits, die, choose and
 * drop targets, turn and reach. Hit tests call the method and read health, target and events
 * straight after, with no frame between. Tests about time step the engine in fixed slices, since
 * the enemy search and the forgetting of a target count frame time. Where a test calls the search
 * by hand, it first disables the controller, so that its own states do not search too.
 */
#include "CharacterScene.h"

#include "../engine/platform/LogCapture.h"

#include "characters/ai/ConvergenceGuardingState.h"
#include "characters/ai/PeopleTargetConvergenceState.h"
#include "engine/core/Layers.h"

#include <set>

namespace DuskvaneTest {

using Duskvane::NPCController;

class NPCControllerTest : public CharacterScene {};

// One blow of 25 against a victim that starts with 100 health: 75 means it landed, 100 means it
// was refused.
struct HitCase {
    const char* name;
    bool listsPlayer;
    bool byPlayer;
    int expectedHealth;
};

// What counts is the victim's own enemy list, and only when the player strikes: the third row also
// leaves the player off the list, yet the blow lands because a character deals it.
TEST_F(NPCControllerTest, OnlyCharactersThatListThePlayerTakeItsBlows) {
    const HitCase cases[] = {
        {"player hits an enemy of the player", true, true, 75},
        {"player hits a friend", false, true, 100},
        {"a character hits a friend of the player", false, false, 75},
    };
    for (const HitCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto* victim = Person(std::string("victim_") + c.name, {0, 0, 0});
        victim->enemies = c.listsPlayer ? std::vector<std::string>{"player"} : std::vector<std::string>{"x"};
        auto* other = Person("other", {5, 0, 0});
        int hits = 0;
        victim->HitedDamage.Add([&] { ++hits; });
        victim->HitDamage(c.byPlayer ? PlayerRoot() : &other->GetTransform(), 25);
        EXPECT_EQ(victim->Health(), c.expectedHealth);
        // The hit event follows the damage: a refused blow must raise none, a landed one exactly
        // one.
        EXPECT_EQ(hits, c.expectedHealth == 100 ? 0 : 1);
    }
}

// Who may take over the target depends on the striker. The order matters: the rival is the target
// first, so the switch to the player shows, and the rival strikes second, so a wrong switch back
// would show too.
TEST_F(NPCControllerTest, APlayersHitTakesTheTargetButACharactersHitDoesNotTakeThePlayer) {
    auto* victim = Person("victim", {0, 0, 0});
    victim->enemies = {"player", "rival"};
    auto* rival = Person("rival", {4, 0, 0});

    victim->SetEnemyTranform(&rival->GetTransform());
    victim->HitDamage(PlayerRoot(), 5);
    EXPECT_EQ(victim->EnemyTranform(), PlayerRoot()) << "the player's blow draws the fight";

    victim->HitDamage(&rival->GetTransform(), 5);
    EXPECT_EQ(victim->EnemyTranform(), PlayerRoot()) << "a character fighting the player keeps the player";
    // Two blows of 5 from 100 leave 90, so keeping the old target does not cancel the second blow.
    EXPECT_EQ(victim->Health(), 90) << "but still takes the damage";

    auto* calm = Person("calm", {8, 0, 0});
    calm->Aggresion = false;
    calm->HitDamage(&rival->GetTransform(), 5);
    EXPECT_TRUE(calm->Aggresion) << "a hit makes a calm character fight";
    EXPECT_EQ(calm->EnemyTranform(), &rival->GetTransform());
}

TEST_F(NPCControllerTest, TheKillingBlowMakesACorpseAndOnlyThePlayersKillPaysExperience) {
    struct Case {
        const char* name;
        bool byPlayer;
        int expectedScores;
    } cases[] = {{"the player kills", true, 30}, {"a character kills", false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Experience is cleared for each row, or the second row would start from the 30 earned in
        // the first: 20 for the kill plus half of it, 10.
        stats->scoresToNextLevel = 0;
        stats->level = 5; // needs 200, so the award stays on the level
        auto* victim = Person(std::string("victim_") + c.name, {0, 0, 0});
        victim->enemies = {"player"};
        victim->scoresForKill = 20;
        auto* other = Person("killer", {3, 0, 0});
        int notices = 0;
        victim->AddDeadEventFromSpawnArea([&](NPCController&) { ++notices; }, 4);
        dv::Transform* attacker = c.byPlayer ? PlayerRoot() : &other->GetTransform();
        // 60 leaves 40, and the next blow of exactly 40 brings health to 0, so the death is tested
        // at the boundary and not by an overshoot.
        victim->HitDamage(attacker, 60);
        EXPECT_EQ(victim->Health(), 40);
        victim->HitDamage(attacker, 40);
        EXPECT_EQ(victim->Health(), 0);
        EXPECT_EQ(stats->ScoresToNextLevel(), c.expectedScores) << "20 and the bonus of half";
        EXPECT_EQ(victim->TimeOfDead(), clock->GameTime());
        EXPECT_FALSE(victim->colliderForDialogAndHit->Enabled());
        EXPECT_EQ(victim->colliderForDialogAndHit->GetGameObject().Layer(),
                  dv::Layers::NameToLayer("Corpse"));
        // A blow on the corpse checks two things at once: health does not fall below 0, and the
        // death handler is not called a second time.
        victim->HitDamage(attacker, 10);
        EXPECT_EQ(victim->Health(), 0) << "the dead take no more hits";
        EXPECT_EQ(notices, 1) << "the zone hears of the death once";
    }
}

TEST_F(NPCControllerTest, CharactersThatCannotDieIgnoreEveryHit) {
    auto* guard = Person("guard", {0, 0, 0});
    guard->canDead = false;
    guard->HitDamage(PlayerRoot(), 500);
    EXPECT_EQ(guard->Health(), 100);
}

TEST_F(NPCControllerTest, TheEnemySearchRunsOnTheFirstFrameAfterHalfASecond) {
    auto* hunter = Person("hunter", {0, 0, 0});
    MovePlayer({0, 0, 10});
    hunter->SetEnabled(false); // its own states would search too
    // One step before the loop, so that the first search call already sees a frame of 1/8 s. Four
    // such frames make exactly 0.5, which is not yet past it; the fifth makes 0.625.
    engine.Step(0.125);
    // 1/8 s frames add up exactly: the timer passes 0.5 on the 5th frame, the search runs on the 6th.
    int foundOn = 0;
    for (int f = 1; f <= 8 && !foundOn; ++f)
        if (hunter->SetEnemyTransformIfItsNear())
            foundOn = f;
        else
            engine.Step(0.125);
    EXPECT_EQ(foundOn, 6);
    EXPECT_EQ(hunter->EnemyTranform(), PlayerRoot());

    hunter->Aggresion = false;
    hunter->SetEnemyTranform(nullptr);
    // Ten calls are more than the six the search needed above, so a missing target here comes from
    // the calm and not from a timer still running.
    for (int f = 0; f < 10; ++f)
        EXPECT_FALSE(hunter->SetEnemyTransformIfItsNear()) << "a calm character never looks";
}

// Polls the search for up to 40 frames of 0.05 s, two seconds in all, which covers several
// half-second periods. It stops at the first success; false means that no search in that time
// found anyone.
bool SearchSucceeds(NPCController& npc, dv::Engine& engine) {
    for (int f = 0; f < 40; ++f) {
        if (npc.SetEnemyTransformIfItsNear()) return true;
        engine.Step(0.05);
    }
    return false;
}

// Distance to the character overrides both limits. The first player position is about 33.6 from
// the zone centre and is found in the open; at 37 from the centre he is ignored when 13 away,
// while 9 away is close enough.
TEST_F(NPCControllerTest, ZoneCharactersIgnoreFarOrShelteredPlayersUnlessTheyComeClose) {
    struct Case {
        const char* name;
        dv::Vector3 player;
        bool sheltered;
        bool found;
    } cases[] = {
        {"near the zone, in the open", {0, 0, 20}, false, true},
        {"in a safe zone, 20 away", {0, 0, 20}, true, false},
        {"in a safe zone, 8 away", {0, 0, 8}, true, true},
        {"37 from the zone centre, 13 away", {-9, 0, -10}, false, false},
        {"36 from the zone centre, 9 away", {-9, 0, 0}, false, true},
    };
    Zone(3, {27, 0, 0}, 20); // the character stands at its west edge
    dv::GameObject* shelter = engine.ActiveScene().CreateGameObject("Shelter");
    auto* safe = shelter->AddComponent<Duskvane::SafeZone>();
    Frames(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* guard = Person(std::string("g_") + c.name, {0, 0, 0});
        guard->SetSpawnZoneIndex(3);
        Frames(1); // finds its zone
        ASSERT_TRUE(guard->HasSpawnZone());
        guard->SetEnabled(false); // its own states would search too
        MovePlayer(c.player);
        // The flag is written directly, so the same position can be tested sheltered and in the
        // open without a shelter of real size.
        safe->IsPlayerInside = c.sheltered;
        EXPECT_EQ(SearchSucceeds(*guard, engine), c.found);
        // Removed at once, so that no guard of an earlier row is left in the scene for the next
        // one.
        dv::GameObject::DestroyImmediate(&guard->GetGameObject());
    }
}

TEST_F(NPCControllerTest, AZoneCharacterFarFromItsZoneGivesUpATargetThatTurnedAwayUnlessItWasHit) {
    struct Case {
        const char* name;
        bool wasHit;
        float seconds;
        bool keeps;
    } cases[] = {
        {"never hit, 5 s", false, 5.2f, false},
        {"never hit, 4 s", false, 4.0f, true},
        {"hit meanwhile", true, 5.2f, true},
    };
    Zone(5, {0, 0, 0}, 10);
    MovePlayer({-200, 0, 0}); // far away, so only the bookkeeping of a frame runs
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* chaser = Person(std::string("c_") + c.name, {41, 0, 0});
        chaser->SetSpawnZoneIndex(5);
        chaser->enemies = {"rival"};
        auto* rival = Person("rival", {45, 0, 0});
        rival->GetTransform().SetForward({1, 0, 0}); // its back to the chaser
        Frames(1);
        chaser->SetEnemyTranform(&rival->GetTransform());
        // 5.2 s leaves a margin over five seconds, so cutting the quotient down to whole frames
        // cannot bring the wait under the limit.
        const int frames = int(c.seconds / frame);
        for (int f = 0; f < frames; ++f) {
            engine.Step(frame);
            // One point of damage about 0.2 s into the chase is enough to keep the target through
            // the same 5.2 s that lose it in the first row.
            if (f == 10 && c.wasHit) chaser->HitDamage(&rival->GetTransform(), 1);
        }
        chaser->ResetEnemyIfSpawnZone();
        EXPECT_EQ(chaser->EnemyTranform() != nullptr, c.keeps);
        dv::GameObject::DestroyImmediate(&chaser->GetGameObject());
        dv::GameObject::DestroyImmediate(&rival->GetGameObject());
    }
}

// Both ends of the range must occur. With 11 equally likely values, the chance that a given one is
// missing from 400 draws is (10/11)^400, which is negligible.
TEST_F(NPCControllerTest, EveryDamageOfTheRangeOccurs) {
    auto* striker = Person("striker", {0, 0, 0});
    auto* dummy = Person("dummy", {1, 0, 0});
    // 400 blows of at most 20 take 8000, so the dummy outlives the loop. A dead one would take no
    // damage and put a 0 into the set.
    dummy->health = 1000000;
    striker->damageFrom = 10;
    striker->damageTo = 20;
    striker->SetEnemyTranform(&dummy->GetTransform());
    std::set<int> seen;
    for (int i = 0; i < 400; ++i) {
        const int before = dummy->Health();
        striker->DecreaseHealthOfCurrentEnemy();
        seen.insert(before - dummy->Health());
    }
    EXPECT_EQ(seen, (std::set<int>{10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20}));
}

TEST_F(NPCControllerTest, TurningTowardTheTargetIsCappedAt150DegreesASecondWithoutOvershoot) {
    auto* turner = Person("turner", {0, 0, 0});
    MovePlayer({0, 0, -10}); // straight behind
    turner->SetEnemyTranform(PlayerRoot());
    // 150 degrees a second over a 0.25 s frame gives the 37.5 degrees expected from one call.
    engine.Step(0.25);
    turner->RotateToEnemy();
    EXPECT_NEAR(std::abs(dv::Mathf::DeltaAngle(turner->GetTransform().EulerAngles().y, 0)), 37.5f, 0.5f);
    // No step runs between these calls, so each may turn another 37.5. The remaining 142.5 degrees
    // are used up on the fourth call; the fifth would show an overshoot.
    for (int i = 0; i < 5; ++i)
        turner->RotateToEnemy();
    EXPECT_NEAR(std::abs(dv::Mathf::DeltaAngle(turner->GetTransform().EulerAngles().y, 180)), 0, 0.5f);
    EXPECT_TRUE(turner->IsLookingAtEnemy());
}

TEST_F(NPCControllerTest, ReachCountsFromAboveTheFeetAndNeedsTheTargetInFront) {
    auto* fighter = Person("fighter", {0, 0, 0});
    fighter->distToAttack = 2;
    struct Case {
        dv::Vector3 target;
        bool inReach;
    } cases[] = {{{0, 0, 1.5f}, true}, {{0, 0, 1.9f}, false}, {{0, 0, -1}, false}, {{1.2f, 0, 1}, true}};
    // The reach is 2, yet 1.9 straight ahead fails, because the measure starts above the feet and
    // is longer than the ground distance. 1 behind is nearer and fails on direction; the last
    // target, about 50 degrees to the side, still passes.
    for (const Case& c : cases) {
        MovePlayer(c.target);
        fighter->SetEnemyTranform(PlayerRoot());
        EXPECT_EQ(fighter->IsConvergencedToAttack(), c.inReach) << c.target;
    }
}

TEST_F(NPCControllerTest, ACharacterMissingItsBodyOrAnimationsSaysSoByIdAndStillRuns) {
    LogCapture log;
    dv::GameObject* go = engine.ActiveScene().CreateGameObject("npc_people_broken");
    // Kept inactive while the component is added, so that the bad damage range is already there
    // when activation runs the checks.
    go->SetActive(false);
    go->AddComponent<Duskvane::PeopleController>()->damageFrom = 30; // above damageTo
    go->SetActive(true);
    for (const char* problem :
         {"colliderForDialogAndHit", "NavMeshAgent", "npcAnimator", "attackNames", "damageFrom"})
        EXPECT_EQ(log.Count(dv::LogLevel::Error, "npc_people_broken", problem), 1) << problem;
    Frames(5); // and the game goes on
    EXPECT_EQ(StateOf(*go->GetComponent<Duskvane::PeopleController>()), "PeopleIdleState");
}

} // namespace DuskvaneTest
