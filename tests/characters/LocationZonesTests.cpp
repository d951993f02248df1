// The spawn and safe zones of the shipped locations: each spawn zone keeps its number of beasts in
// the story phases it is open in and is empty in the others; the camp and the swamp hamlet are safe
// ground, where a beast drops the player it was after and never bites him.
#include "tests/world/OpenLocation.h"

#include "characters/NPCController.h"
#include "characters/NPCSpawner.h"
#include "characters/SafeZonesManager.h"
#include "characters/SpawnZone.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "player/PlayerStats.h"
#include "world/JumpPoints.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace Duskvane;
using DuskvaneTest::Location;

int ZoneCharacters(Location& location, const SpawnZone& zone) {
    const auto all = location.Characters();
    return int(std::count_if(all.begin(), all.end(), [&](const NPCController* npc) {
        return npc->SpawnZoneIndex() == zone.UniqueAreaIndex && npc->Health() > 0;
    }));
}

TEST(LocationZones, EachSpawnZoneKeepsItsBeastsInItsPhasesAndIsEmptyInTheOthers) {
    for (const char* scene : {"l1_vilage", "l2_forest", "l3_swamp", "l4_sawmill"}) {
        SCOPED_TRACE(scene);
        Location location(scene);
        ASSERT_TRUE(location.loaded);
        const auto zones = dv::Engine::Current().ActiveScene().FindObjectsOfType<SpawnZone>();
        ASSERT_FALSE(zones.empty());
        const JumpPoints* points = JumpPoints::Instance();
        ASSERT_NE(points, nullptr);
        for (SpawnZone* zone : zones) {
            SCOPED_TRACE(zone->GetGameObject().Name());
            ASSERT_GT(zone->maxNPCSpawned, 0);
            ASSERT_FALSE(zone->exclusionPhases.empty());
            const dv::Vector3 centre = zone->GetTransform().Position();
            // The player at the arrival point farthest from the zone: beasts appear out of his sight.
            dv::Vector3 far = centre;
            for (const auto& point : points->Points)
                if (point &&
                    dv::Vector3::Distance(point->Position(), centre) > dv::Vector3::Distance(far, centre))
                    far = point->Position();
            ASSERT_GT(dv::Vector3::Distance(far, centre), SpawnZone::distanceToPlayerNoSpawn + 5);
            location.PutPlayer(location.OnGround(far.x, far.z));

            int open = 0;
            while (std::count(zone->exclusionPhases.begin(), zone->exclusionPhases.end(), open))
                ++open;
            location.SetPhase(open);
            location.Frames(40);
            EXPECT_EQ(ZoneCharacters(location, *zone), zone->maxNPCSpawned) << "in phase " << open;
            for (const NPCController* npc : location.Characters()) {
                if (npc->SpawnZoneIndex() != zone->UniqueAreaIndex) continue;
                const dv::Vector3 at = npc->GetTransform().Position();
                EXPECT_LT(dv::Vector2(at.x - centre.x, at.z - centre.z).Magnitude(),
                          zone->GetTransform().LocalScale().x / 2 + 3)
                    << npc->Id() << " outside its zone";
                EXPECT_NEAR(at.y, location.OnGround(at.x, at.z).y, 1.5f) << npc->Id() << " off the ground";
            }

            const int shut = zone->exclusionPhases.front();
            location.SetPhase(shut);
            location.Frames(40);
            EXPECT_EQ(ZoneCharacters(location, *zone), 0) << "in phase " << shut;
        }
    }
}

struct Ground {
    const char* scene;
    float x, z;
    bool safe;
    const char* what;
};

void PrintTo(const Ground& g, std::ostream* os) {
    *os << g.scene << ": " << g.what;
}

class SafeGround : public ::testing::TestWithParam<Ground> {};

TEST_P(SafeGround, AWolfAtThePlayersHeelsBitesHimOnlyOutsideSafeGround) {
    const Ground& place = GetParam();
    Location location(place.scene);
    ASSERT_TRUE(location.loaded);
    location.SetPhase(20); // no zone sits it out: whatever roams, roams
    location.PutPlayer(location.OnGround(place.x, place.z));
    location.Frames(10);
    EXPECT_EQ(SafeZonesManager::PlayerInSafeZone(), place.safe);

    PlayerStats* stats = PlayerStats::Instance();
    ASSERT_NE(stats, nullptr);
    stats->SetHealth(100);
    NPCSpawner* spawner = NPCSpawner::Instance();
    ASSERT_NE(spawner, nullptr);
    // Not a zone's: a chaser of any kind lets go of the player on safe ground.
    dv::GameObject* wolf = spawner->SpawnSingleCharacter(
        "npc_monster_wolf", location.OnGround(place.x + 5, place.z) + dv::Vector3(0, 0.5f, 0), {0, 0, 0},
        nullptr, DateTime(), nullptr, {}, dv::Quaternion::identity(), 0, nullptr, -1, true, 0, -1);
    ASSERT_NE(wolf, nullptr);
    location.Frames(300); // ten seconds
    EXPECT_EQ(stats->Health() < 100, !place.safe) << "health " << stats->Health();
    EXPECT_TRUE(SafeZonesManager::PlayerInSafeZone() == place.safe) << "the player was pushed about";
}

INSTANTIATE_TEST_SUITE_P(
    Locations, SafeGround,
    ::testing::Values(Ground{"l1_vilage", 110, 282, true, "the camp's field"},
                      Ground{"l1_vilage", 56, 300, true, "inside the camp's west fence"},
                      Ground{"l1_vilage", 40, 300, false, "outside the camp's west fence"},
                      Ground{"l3_swamp", 150, 252, true, "the hamlet"},
                      Ground{"l3_swamp", 137, 105, false, "the causeway from the village"}));

} // namespace
