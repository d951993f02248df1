/*
 * Checks how the spawner turns an id and a set of saved values into a living character, a corpse
 * or a character waiting for another location, and how spawn zones use it to keep up their
 * numbers. The single-spawn tests go through one helper with fixed values and read the result from
 * the returned object. The zone tests set a zone's fields, let frames pass for it to fill, and
 * compare its own count with the characters that carry its index. Failed spawns are checked
 * through the captured log and by what is left in the scene.
 */
#include "CharacterScene.h"

#include "../engine/platform/LogCapture.h"

#include "characters/ai/GuardingState.h"
#include "characters/ai/PeopleIdleState.h"

namespace DuskvaneTest {

using Duskvane::NPCController;
using Duskvane::PeopleController;

class NPCSpawnerTest : public CharacterScene {
protected:
    // Fixes what the tests do not vary: a yaw of 90, dialog phase 2, 15 money and the death date.
    // Aggression is passed as nullopt, so it is rolled and not set. Health -1 keeps the template's
    // value, 0 makes a corpse. The result may be null when the template is missing.
    dv::GameObject* Spawn(const std::string& id, const dv::Vector3& at, int health = -1,
                          std::shared_ptr<Duskvane::AI::State> state = nullptr, const dv::Vector3& guard = {},
                          const dv::Quaternion& guardRotation = dv::Quaternion::identity(),
                          NPCController::DeadHandler onDeath = nullptr, int zone = -1) {
        return spawner->SpawnSingleCharacter(id, at, {0, 90, 0}, nullptr, deathDate, std::move(state), guard,
                                             guardRotation, 2, std::move(onDeath), zone, std::nullopt, 15,
                                             health);
    }
    Duskvane::DateTime deathDate = *Duskvane::DateTime::FromParts(2024, 4, 30, 8, 15, 0);
};

TEST_F(NPCSpawnerTest, ACharacterComesFromItsTemplateNamedByItsIdUnderTheSpawner) {
    dv::GameObject* guard = Spawn("npc_people_gate_security", {3, 0, 3});
    ASSERT_NE(guard, nullptr);
    EXPECT_EQ(guard->Name(), "npc_people_gate_security");
    EXPECT_EQ(guard->GetTransform().Parent(), &spawner->GetTransform());
    auto* person = guard->GetComponent<PeopleController>();
    ASSERT_NE(person, nullptr);
    EXPECT_EQ(person->Health(), 150) << "health -1 keeps the template's";
    EXPECT_EQ(StateOf(*person), "PeopleIdleState");
    EXPECT_EQ(person->Money(), 15);
    EXPECT_EQ(person->NowDialogPhase, 2);
    EXPECT_NEAR(guard->GetTransform().EulerAngles().y, 90, 0.01f);
    EXPECT_FALSE(person->Aggresion) << "rolled from a chance of 0";
}

TEST_F(NPCSpawnerTest, AMissingTemplateIsLoggedAndCreatesNothing) {
    LogCapture log;
    // Counted before the attempt, so that a half-built object left behind by the failed spawn
    // would show as a difference.
    const size_t before = engine.ActiveScene().ObjectCount();
    EXPECT_EQ(Spawn("npc_people_nobody", {0, 0, 0}), nullptr);
    EXPECT_EQ(engine.ActiveScene().ObjectCount(), before);
    EXPECT_GE(log.Count(dv::LogLevel::Error, "NPC/npc_people_nobody"), 1);
}

TEST_F(NPCSpawnerTest, HealthZeroMakesACorpseOfTheGivenDateWithoutAZoneHandler) {
    int deaths = 0;
    // A zone index of 4 and a handler are passed on purpose: for a corpse both must be dropped, or
    // the zone would count a death that happened before the load.
    dv::GameObject* body = Spawn(
        "npc_people_enemy_cave_1", {0, 0, 0}, 0, nullptr, {}, dv::Quaternion::identity(),
        [&](NPCController&) { ++deaths; }, 4);
    ASSERT_NE(body, nullptr);
    auto* npc = body->GetComponent<NPCController>();
    EXPECT_EQ(npc->Health(), 0);
    EXPECT_EQ(npc->TimeOfDead(), deathDate);
    EXPECT_EQ(npc->SpawnZoneIndex(), -1);
    EXPECT_EQ(deaths, 0);
    EXPECT_EQ(stats->ScoresToNextLevel(), 0) << "a restored corpse pays no experience";
    // The health, date and index are right as soon as the spawn returns; the state is read after
    // two frames.
    Frames(2);
    EXPECT_EQ(StateOf(*npc), "DeadState");
}

TEST_F(NPCSpawnerTest, AGuardWalksToItsPointAndHoldsTheGivenFacing) {
    MovePlayer({0, 0, 40});
    dv::GameObject* guard =
        Spawn("npc_people_gate_security", {-10, 0, -5}, -1, std::make_shared<Duskvane::AI::GuardingState>(),
              {6, 0, 4}, dv::Quaternion::Euler(0, 200, 0));
    auto* person = guard->GetComponent<PeopleController>();
    ASSERT_TRUE(person->PointToGuardPosition());
    // The way is about 18.4 units, from (-10, -5) to (6, 4), and 500 frames are ten seconds, so
    // the guard has to average more than 1.8 units a second.
    ASSERT_TRUE(FramesUntil([&] { return person->DoneGuardTargetPosition(); }, 500));
    Frames(150); // three seconds of holding
    EXPECT_TRUE(person->DoneGuardTargetPosition());
    // Compared through DeltaAngle, so that the same facing read as 200 or as -160 gives no
    // difference.
    EXPECT_NEAR(std::abs(dv::Mathf::DeltaAngle(guard->GetTransform().EulerAngles().y, 200)), 0, 1.0f);
    EXPECT_EQ(Playing(*person), "Stay");
}

// Four zeros are no valid rotation and stand for no facing given; the guard then takes the yaw of
// 90 that the helper spawned it with.
TEST_F(NPCSpawnerTest, AnAllZeroGuardRotationKeepsTheSpawnFacing) {
    dv::GameObject* guard =
        Spawn("npc_people_gate_security", {0, 0, 0}, -1, std::make_shared<Duskvane::AI::GuardingState>(),
              {0, 0, 0}, dv::Quaternion{0, 0, 0, 0});
    auto* person = guard->GetComponent<PeopleController>();
    EXPECT_TRUE(
        dv::Quaternion::Approximately(person->PointToGuardRotation, dv::Quaternion::Euler(0, 90, 0), 1e-4f));
}

TEST_F(NPCSpawnerTest, ContinuingCharactersWaitSwitchedOffAndAreNeverFound) {
    // The named location is not the active scene, so the character is made now but put aside in
    // the waiting list, inactive and with its 35 health already set.
    spawner->SpawnContinueNPC("l5_cave", "npc_people_wounded", {1, 0, 1}, {}, 35, nullptr, {}, nullptr, {},
                              dv::Quaternion::identity(), 1, nullptr, -1, std::nullopt, 0);
    ASSERT_EQ(spawner->continuesOnCave.size(), 1u);
    dv::GameObject* wounded = spawner->continuesOnCave[0].Get();
    ASSERT_NE(wounded, nullptr);
    EXPECT_FALSE(wounded->ActiveSelf());
    EXPECT_EQ(wounded->GetComponent<NPCController>()->Health(), 35);
    EXPECT_EQ(dv::GameObject::Find("npc_people_wounded"), nullptr);

    LogCapture log;
    // The same call naming the active scene is an error: it points to SpawnSingleCharacter in the
    // log, and the waiting list keeps its one entry.
    spawner->SpawnContinueNPC(engine.ActiveScene().Name(), "npc_people_wounded", {}, {}, 35, nullptr, {},
                              nullptr, {}, dv::Quaternion::identity(), 1, nullptr, -1, std::nullopt, 0);
    EXPECT_EQ(log.Count(dv::LogLevel::Error, "SpawnSingleCharacter"), 1);
    EXPECT_EQ(spawner->continuesOnCave.size(), 1u);
}

TEST_F(NPCSpawnerTest, EnemiesAreTheListedLivingActiveCharactersInRangeWithThePlayerFirst) {
    MovePlayer({0, 0, 10});
    Spawn("npc_monster_dog_agro", {5, 0, 0});
    Spawn("npc_monster_dog_agro", {60, 0, 0});    // too far
    Spawn("npc_monster_dog_agro", {-5, 0, 0}, 0); // dead
    Spawn("WolfInForest", {3, 0, 0});             // not listed
    // The player is listed last and stands 10 away, farther than the dog at 5, but still comes
    // first in the result.
    const auto found = spawner->GetEnemyPositions({0, 0, 0}, {"npc_monster_dog_agro", "player"}, 50);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0], PlayerRoot());
    EXPECT_NEAR(found[1]->Position().x, 5, 0.01f);
}

TEST_F(NPCSpawnerTest, AZoneFillsOnePerFrameOutOfSightAndReplacesTheDead) {
    // About 106 from the zone centre, so the beasts can appear anywhere in the zone and stay
    // beyond the 75 checked below.
    MovePlayer({-45, 0, -45});
    Duskvane::SpawnZone* zone = Zone(7, {30, 0, 30}, 20);
    zone->spawnedNPC = {dv::TemplateRef("NPC/npc_monster_dog_agro")};
    zone->maxNPCSpawned = 3;
    // One spawn a frame makes three frames enough; the fourth is to spare.
    Frames(4);
    EXPECT_EQ(zone->CountAlreadySpawned, 3);
    Frames(10);
    auto members = [&] {
        std::vector<NPCController*> out;
        for (NPCController* npc : engine.ActiveScene().FindObjectsOfType<NPCController>())
            if (npc->SpawnZoneIndex() == 7) out.push_back(npc);
        return out;
    };
    ASSERT_EQ(members().size(), 3u) << "no fourth while all live";
    for (NPCController* npc : members())
        EXPECT_GT(dv::Vector3::Distance(npc->GetTransform().Position(), PlayerRoot()->Position()), 75);
    // The count falls inside SetHealth, before any frame runs. The corpse keeps the zone's index,
    // so three living and one dead make the four members expected at the end.
    members()[0]->SetHealth(0);
    EXPECT_EQ(zone->CountAlreadySpawned, 2);
    Frames(3);
    EXPECT_EQ(zone->CountAlreadySpawned, 3);
    EXPECT_EQ(members().size(), 4u) << "the corpse stays and a replacement came";
}

TEST_F(NPCSpawnerTest, AZoneWhoseKindHasNoTemplateKeepsNoCountForIt) {
    LogCapture log;
    MovePlayer({-45, 0, -45});
    Duskvane::SpawnZone* zone = Zone(8, {30, 0, 30}, 20);
    zone->spawnedNPC = {dv::TemplateRef("NPC/npc_monster_missing")};
    zone->maxNPCSpawned = 2;
    // Five frames give more than two attempts. If failures kept their places, the count would
    // reach 2 and the zone would take itself for full.
    Frames(5);
    EXPECT_LT(zone->CountAlreadySpawned, 2) << "a failed spawn gives its place back";
    EXPECT_GE(log.Count(dv::LogLevel::Error, "npc_monster_missing"), 1);
}

TEST_F(NPCSpawnerTest, AnExcludedPhaseEmptiesTheZoneAndLeavingItRefillsIt) {
    MovePlayer({-45, 0, -45});
    Duskvane::SpawnZone* zone = Zone(9, {30, 0, 30}, 20);
    zone->spawnedNPC = {dv::TemplateRef("NPC/npc_monster_dog_agro")};
    zone->maxNPCSpawned = 2;
    zone->exclusionPhases = {5};
    Frames(5);
    auto count = [&] {
        int n = 0;
        for (NPCController* npc : engine.ActiveScene().FindObjectsOfType<NPCController>())
            n += npc->SpawnZoneIndex() == 9;
        return n;
    };
    ASSERT_EQ(count(), 2);
    // Kills just the first character found, so the zone holds one corpse and one living beast when
    // the phase shuts it. No frame runs in between, so no replacement comes.
    for (NPCController* npc : engine.ActiveScene().FindObjectsOfType<NPCController>()) {
        npc->SetHealth(0); // corpses go too
        break;
    }
    // The counts are read with no frame in between: the phase change itself must clear the zone.
    // The five frames after it show that nothing is refilled while the phase lasts.
    story->SetCurrentPhase(Duskvane::StoryManager::StoryPhase(5));
    EXPECT_EQ(count(), 0);
    EXPECT_EQ(zone->CountAlreadySpawned, 0);
    Frames(5);
    EXPECT_EQ(count(), 0);
    story->SetCurrentPhase(Duskvane::StoryManager::StoryPhase(6));
    Frames(5);
    EXPECT_EQ(count(), 2);
}

} // namespace DuskvaneTest
