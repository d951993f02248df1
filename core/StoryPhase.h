// The phases of the one linear campaign and what code below the story may know of them: their
// names, the phase now and a notice when it changes. The scene's story manager answers and raises;
// the code that reads the phase never includes the story. Raised and answered on the main thread.
#pragma once

#include "engine/assets/EnumNames.h"
#include "engine/core/Event.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace Duskvane {

/// Saves and analytics carry the number; scene files write the name.
enum class StoryPhase : int32_t {
    StartGame = 0,
    EnemySpawn = 1,
    BetweenForestAndCamp = 2,
    SpawnNPCInCave = 3,
    BlockPlayerInCave = 4,
    Planting = 5,
    AfterPlanting = 6,
    CommandantAfterPlanting = 7,
    SpawnTrader = 8,
    FindingTrader = 9,
    FindingTraderItems = 10,
    DialogWithComendant = 11,
    ForestGroupMeeting = 12,
    SpawnGroupInForest = 13,
    KillMonstersInForest = 14,
    SpawnGroupFromForestAfterVilage = 15,
    SpeakWithCommendantAfterKillMonsters = 16,
    SpeakWithMechanic = 17,
    FindMechanicKit = 18,
    GiveKitMechanic = 19,
    SpeakFirstWithHiller = 20,
    FindSproutsForHealer = 21,
    GiveSproutsForHealer = 22,
    SpeakBeforeEastBattle = 23,
    FightOnEastVilage = 24,
    AfterEastFight = 25,
    ClosingEnterToCave1 = 26,
    ClosingEnterToCave2 = 27,
    ClosingEnterToCave3 = 28,
    AfterClosingEntersToCave = 29,
    KillEnemiesInCave = 30,
    AfterFightInCave = 31,
    SpeakWithGroupInForestAfterCave = 32,
    FightWithSwampPeoplesInForest = 33,
    SpeakWithWoundedInForest = 34,
    SpeakWithWoundedInCave = 35,
    SpeakWithComendantBeforeSwamp = 36,
    MeetWithGroupOnSwamp = 37,
    ShootingOnSwamp = 38,
    RetreatOnSwamp = 39,
    MeetWithAgroInVilage = 40,
    EscortAgroToSwamp = 41,
    MeetWithBoatLeader = 42,
    WaitSpawnGuardForKillAgro = 43,
    ProtectedAgroOnSwamp = 44,
    SpeakWithNewLeaderAfterGuard = 45,
    KillLeader = 46,
    LastSpeakWithCommandant = 47,
    JailDelivery = 48,
    FightWithCommandant = 49,
    SpeakWithNewLeaderAfterKillCommandant = 50,
    SpeakWithSwampLeaderAfterKillCommandant = 51,
    SpeakWithCommandantForProtectSwamp = 52,
    WaitSpawnEnemiesOnSawmill = 53,
    KillEnemiesOnSawmill = 54,
    LastSpeakWithSwampLeader = 55,
};
inline constexpr int StoryPhaseCount = 56;

/// The enumeration name, or the decimal number for a value outside 0..55 ("56", "-1").
std::string StoryPhaseName(StoryPhase phase);
inline bool IsDefinedStoryPhase(StoryPhase phase) {
    return int32_t(phase) >= 0 && int32_t(phase) < StoryPhaseCount;
}

/// Phase names for data files (a scene writes `<phaseSinceEnabled>Planting</phaseSinceEnabled>`).
std::span<const dv::EnumEntry<StoryPhase>> EnumNames(StoryPhase);

struct StoryProgress {
    /// Asks for the current phase; the answer stays empty when the scene has no story.
    static dv::Event<std::optional<StoryPhase>&>& OnCurrentPhaseAsked();
    /// Raised by the story after every change of phase.
    static dv::Event<>& OnPhaseChanged();

    /// The phase now, or empty when no story answers.
    static std::optional<StoryPhase> CurrentPhase();
};

} // namespace Duskvane
