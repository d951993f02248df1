// The story phase machine of a game scene: the current phase of the one linear campaign, and the phase
// behaviours of this scene that each phase switches on or off. Setting the phase is the only way to move
// the story; saves and analytics carry the phase number.
#pragma once

#include "core/MyBehaviour.h"
#include "engine/assets/EnumNames.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/scene/Managers.h"

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>

namespace Duskvane {

class StoryManager : public MyBehaviour {
public:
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
    static constexpr int PhaseCount = 56;

    /// The enumeration name, or the decimal number for a value outside 0..55 ("56", "-1").
    static std::string PhaseName(StoryPhase phase);
    static bool IsDefined(StoryPhase phase) { return int32_t(phase) >= 0 && int32_t(phase) < PhaseCount; }

    /// The scene's story manager (set when it wakes), or null.
    static StoryManager* Instance() { return dv::Managers::Get<StoryManager>(); }

    StoryPhase CurrentPhase() const { return currentPhase; }
    /// Logs "Phase check: " + name, applies the phase's row (switch on, switch off), reports the phase to
    /// analytics, raises ChangedPhaseEvent and updates the notepad mark. Phase 1 goes on to phase 2; a value
    /// outside the enumeration changes nothing but is still logged and reported.
    void SetCurrentPhase(StoryPhase value);

    /// Deactivates every behaviour object and the start barrier that the scene filled in.
    void DisableAllBehaviour();
    /// The story event for the current phase, with the player's attributes and containers.
    void SendAnalyticsEvent();

    void Awake() override;
    /// The behaviour references, by the field names scene files use.
    static void Reflect(dv::TypeBuilder<StoryManager>& b);

    dv::Event<> ChangedPhaseEvent;
    /// Dialog schema name of a peaceful character -> index of the dialog variant it speaks.
    std::map<std::string, int> NonCombatantsDialogesPhases;

    // Scene data: the objects of the phase behaviours this scene has; the others stay empty.
    dv::Handle<dv::GameObject> startGameBarrier; ///< switched on in phase 2
    dv::Handle<dv::GameObject> pickMedAndPipe;
    dv::Handle<dv::GameObject> afterWolfInForestDead;
    dv::Handle<dv::GameObject> spawnMonsterInForest;
    dv::Handle<dv::GameObject> vilageBaseBlackout;
    dv::Handle<dv::GameObject> caveJail; ///< the CaveSpawn behaviour
    dv::Handle<dv::GameObject> blockPlayerInCave;
    dv::Handle<dv::GameObject> planting;
    dv::Handle<dv::GameObject> afterPlanting;
    dv::Handle<dv::GameObject> commandantAfterPlanting;
    dv::Handle<dv::GameObject> spawnTrader;
    dv::Handle<dv::GameObject> findingTrader;
    dv::Handle<dv::GameObject> findingTraderItems;
    dv::Handle<dv::GameObject> dialogWithComendant;
    dv::Handle<dv::GameObject> forestGroupMeeting;
    dv::Handle<dv::GameObject> spawnGroupInForest;
    dv::Handle<dv::GameObject> killMonstersInForest;
    dv::Handle<dv::GameObject> spawnGroupFromForestAfterVilage;
    dv::Handle<dv::GameObject> speakWithCommendantAfterKillMonsters;
    dv::Handle<dv::GameObject> speakWithMechanic;
    dv::Handle<dv::GameObject> findMechanicKit;
    dv::Handle<dv::GameObject> giveKitMechanic;
    dv::Handle<dv::GameObject> speakFirstWithHiller;
    dv::Handle<dv::GameObject> findSproutsForHealer;
    dv::Handle<dv::GameObject> giveSproutsForHealer;
    dv::Handle<dv::GameObject> speakBeforeEastBattle;
    dv::Handle<dv::GameObject> fightOnEastVilage;
    dv::Handle<dv::GameObject> afterEastFight;
    dv::Handle<dv::GameObject> closingEnterToCave1;
    dv::Handle<dv::GameObject> closingEnterToCave2;
    dv::Handle<dv::GameObject> closingEnterToCave3;
    dv::Handle<dv::GameObject> afterClosingEntersToCave;
    dv::Handle<dv::GameObject> killEnemiesInCave;
    dv::Handle<dv::GameObject> afterFightInCave;
    dv::Handle<dv::GameObject> speakWithGroupInForestAfterCave;
    dv::Handle<dv::GameObject> fightWithSwampPeoplesInForest;
    dv::Handle<dv::GameObject> speakWithWoundedInForest;
    dv::Handle<dv::GameObject> speakWithWoundedInCave;
    dv::Handle<dv::GameObject> speakWithComendantBeforeSwamp;
    dv::Handle<dv::GameObject> meetWithGroupOnSwamp;
    dv::Handle<dv::GameObject> shootingOnSwamp;
    dv::Handle<dv::GameObject> retreatOnSwamp;
    dv::Handle<dv::GameObject> meetWithAgroInVilage;
    dv::Handle<dv::GameObject> escortAgroToSwamp;
    dv::Handle<dv::GameObject> meetWithBoatLeader;
    dv::Handle<dv::GameObject> waitSpawnGuardForKillAgro;
    dv::Handle<dv::GameObject> protectedAgroOnSwamp;
    dv::Handle<dv::GameObject> speakWithNewLeaderAfterGuard;
    dv::Handle<dv::GameObject> killLeader;
    dv::Handle<dv::GameObject> lastSpeakWithCommandant;
    dv::Handle<dv::GameObject> jailDelivery;
    dv::Handle<dv::GameObject> fightWithCommandant;
    dv::Handle<dv::GameObject> speakWithNewLeaderAfterKillCommandant;
    dv::Handle<dv::GameObject> speakWithSwampLeaderAfterKillCommandant;
    dv::Handle<dv::GameObject> speakWithCommandantForProtectSwamp;
    dv::Handle<dv::GameObject> waitSpawnEnemiesOnSawmill;
    dv::Handle<dv::GameObject> killEnemiesOnSawmill;
    dv::Handle<dv::GameObject> lastSpeakWithSwampLeader;

private:
    void AnswerCurrentPhase(int& phase);
    void AnswerDialogVariant(const std::string& schema, std::optional<int>& variant);
    /// The steps that close every set: the story event for `reported`, ChangedPhaseEvent, the notepad mark.
    void AfterPhaseSet(StoryPhase reported);
    void SendStoryEventFor(StoryPhase phase);

    StoryPhase currentPhase = StoryPhase::StartGame;
};

/// Phase names for data files (a scene writes `<phaseSinceEnabled>Planting</phaseSinceEnabled>`).
std::span<const dv::EnumEntry<StoryManager::StoryPhase>> EnumNames(StoryManager::StoryPhase);

} // namespace Duskvane
