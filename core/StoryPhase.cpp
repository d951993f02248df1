/*
 * Gives story phases their names and lets code ask for the current phase without knowing who holds
 * it. One name table, indexed by phase number, serves both the single lookup and the list of enum
 * entries. The current phase is not stored here: CurrentPhase raises an event and returns whatever
 * a listener wrote into its argument.
 */
#include "core/StoryPhase.h"

#include <array>
#include <string_view>

namespace Duskvane {

namespace {

// The position is the phase number: "StartGame" is 0 and "SpawnNPCInCave" is 3. A name added or
// moved here needs the same change in the enum, or the later names shift. A surplus name does not
// compile, but a missing one leaves an empty name at the end.
constexpr std::array<std::string_view, StoryPhaseCount> phaseNames = {
    "StartGame",
    "EnemySpawn",
    "BetweenForestAndCamp",
    "SpawnNPCInCave",
    "BlockPlayerInCave",
    "Planting",
    "AfterPlanting",
    "CommandantAfterPlanting",
    "SpawnTrader",
    "FindingTrader",
    "FindingTraderItems",
    "DialogWithComendant",
    "ForestGroupMeeting",
    "SpawnGroupInForest",
    "KillMonstersInForest",
    "SpawnGroupFromForestAfterVilage",
    "SpeakWithCommendantAfterKillMonsters",
    "SpeakWithMechanic",
    "FindMechanicKit",
    "GiveKitMechanic",
    "SpeakFirstWithHiller",
    "FindSproutsForHealer",
    "GiveSproutsForHealer",
    "SpeakBeforeEastBattle",
    "FightOnEastVilage",
    "AfterEastFight",
    "ClosingEnterToCave1",
    "ClosingEnterToCave2",
    "ClosingEnterToCave3",
    "AfterClosingEntersToCave",
    "KillEnemiesInCave",
    "AfterFightInCave",
    "SpeakWithGroupInForestAfterCave",
    "FightWithSwampPeoplesInForest",
    "SpeakWithWoundedInForest",
    "SpeakWithWoundedInCave",
    "SpeakWithComendantBeforeSwamp",
    "MeetWithGroupOnSwamp",
    "ShootingOnSwamp",
    "RetreatOnSwamp",
    "MeetWithAgroInVilage",
    "EscortAgroToSwamp",
    "MeetWithBoatLeader",
    "WaitSpawnGuardForKillAgro",
    "ProtectedAgroOnSwamp",
    "SpeakWithNewLeaderAfterGuard",
    "KillLeader",
    "LastSpeakWithCommandant",
    "JailDelivery",
    "FightWithCommandant",
    "SpeakWithNewLeaderAfterKillCommandant",
    "SpeakWithSwampLeaderAfterKillCommandant",
    "SpeakWithCommandantForProtectSwamp",
    "WaitSpawnEnemiesOnSawmill",
    "KillEnemiesOnSawmill",
    "LastSpeakWithSwampLeader",
};

} // namespace

std::string StoryPhaseName(StoryPhase phase) {
    // The check must come before the indexing below; an undefined phase is returned as its decimal
    // number.
    if (!IsDefinedStoryPhase(phase)) return std::to_string(int32_t(phase));
    return std::string(phaseNames[size_t(phase)]);
}

// The argument's value is ignored; its type selects the overload.
std::span<const dv::EnumEntry<StoryPhase>> EnumNames(StoryPhase) {
    // The returned span points into this table, so it has to be static to outlive the call.
    static const auto entries = [] {
        std::array<dv::EnumEntry<StoryPhase>, StoryPhaseCount> table{};
        for (size_t i = 0; i < table.size(); ++i)
            table[i] = {phaseNames[i], StoryPhase(i)};
        return table;
    }();
    return entries;
}

dv::Event<std::optional<StoryPhase>&>& StoryProgress::OnCurrentPhaseAsked() {
    static dv::Event<std::optional<StoryPhase>&> event;
    return event;
}

dv::Event<>& StoryProgress::OnPhaseChanged() {
    static dv::Event<> event;
    return event;
}

std::optional<StoryPhase> StoryProgress::CurrentPhase() {
    std::optional<StoryPhase> phase;
    // Without a listener that answers, the result stays empty; if several answer, a later one
    // overwrites an earlier one.
    OnCurrentPhaseAsked().Invoke(phase);
    return phase;
}

} // namespace Duskvane
