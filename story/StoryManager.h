// The story phase machine of a game scene: the current phase of the one linear campaign, and the phase
// behaviours of this scene that each phase switches on or off. Setting the phase is the only way to move
// the story; saves and analytics carry the phase number.
#pragma once

#include "core/MyBehaviour.h"
#include "core/StoryPhase.h"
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
    using StoryPhase = Duskvane::StoryPhase;
    static constexpr int PhaseCount = StoryPhaseCount;

    /// The enumeration name, or the decimal number for a value outside 0..55 ("56", "-1").
    static std::string PhaseName(StoryPhase phase) { return StoryPhaseName(phase); }
    static bool IsDefined(StoryPhase phase) { return IsDefinedStoryPhase(phase); }

    /// The scene's story manager (set when it wakes), or null.
    static StoryManager* Instance() { return dv::Managers::Get<StoryManager>(); }

    StoryPhase CurrentPhase() const { return currentPhase; }
    /// Logs "Phase check: " + name, applies the phase's row (switch on, switch off), reports the phase to
    /// analytics and raises ChangedPhaseEvent (and StoryProgress::OnPhaseChanged, which the notepad mark
    /// follows). Phase 1 goes on to phase 2; a value outside the enumeration changes nothing but is still
    /// logged and reported.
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
    void AnswerCurrentPhase(std::optional<StoryPhase>& phase);
    void AnswerDialogVariant(const std::string& schema, std::optional<int>& variant);
    /// The steps that close every set: the story event for `reported`, then ChangedPhaseEvent.
    void AfterPhaseSet(StoryPhase reported);
    void SendStoryEventFor(StoryPhase phase);

    StoryPhase currentPhase = StoryPhase::StartGame;
};

} // namespace Duskvane
