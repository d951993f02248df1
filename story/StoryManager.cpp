/*
 * Drives the story from two tables: one lists the scene's object references by name, the other
 * says which of them each phase switches. Awake turns all listed objects off and starts answering
 * questions about the phase and dialog variants. SetCurrentPhase then stores a phase, applies its
 * row, sends the story event and raises ChangedPhaseEvent, which is passed on to StoryProgress.
 * Rows are steps and not full pictures of the scene, so what is active depends on the phases set
 * before as well as on the current one.
 */
#include "story/StoryManager.h"

#include "characters/NonCombatantStory.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "items/ItemsManager.h"
#include "player/PlayerStats.h"
#include "services/AnalyticsEventsHelper.h"

#include <array>
#include <exception>
#include <string_view>

namespace Duskvane {

namespace {

using S = StoryManager;
using Ref = dv::Handle<dv::GameObject> StoryManager::*;

// Every object reference of the scene data, under its field name.
struct BehaviourField {
    std::string_view name;
    // A pointer to member, so one constant table serves any StoryManager; it is combined with an
    // instance as this->*member.
    Ref member;
};

// Both Reflect and DisableAllBehaviour walk this list, so a handle left out of it is neither
// offered to scene files nor switched off on waking. Keep the size equal to the number of entries:
// too many do not compile, while too few leave a null member pointer at the end, which
// DisableAllBehaviour would then apply.
constexpr std::array<BehaviourField, 58> behaviourFields = {{
    {"startGameBarrier", &S::startGameBarrier},
    {"pickMedAndPipe", &S::pickMedAndPipe},
    {"afterWolfInForestDead", &S::afterWolfInForestDead},
    {"spawnMonsterInForest", &S::spawnMonsterInForest},
    {"vilageBaseBlackout", &S::vilageBaseBlackout},
    {"caveJail", &S::caveJail},
    {"blockPlayerInCave", &S::blockPlayerInCave},
    {"planting", &S::planting},
    {"afterPlanting", &S::afterPlanting},
    {"commandantAfterPlanting", &S::commandantAfterPlanting},
    {"spawnTrader", &S::spawnTrader},
    {"findingTrader", &S::findingTrader},
    {"findingTraderItems", &S::findingTraderItems},
    {"dialogWithComendant", &S::dialogWithComendant},
    {"forestGroupMeeting", &S::forestGroupMeeting},
    {"spawnGroupInForest", &S::spawnGroupInForest},
    {"killMonstersInForest", &S::killMonstersInForest},
    {"spawnGroupFromForestAfterVilage", &S::spawnGroupFromForestAfterVilage},
    {"speakWithCommendantAfterKillMonsters", &S::speakWithCommendantAfterKillMonsters},
    {"speakWithMechanic", &S::speakWithMechanic},
    {"findMechanicKit", &S::findMechanicKit},
    {"giveKitMechanic", &S::giveKitMechanic},
    {"speakFirstWithHiller", &S::speakFirstWithHiller},
    {"findSproutsForHealer", &S::findSproutsForHealer},
    {"giveSproutsForHealer", &S::giveSproutsForHealer},
    {"speakBeforeEastBattle", &S::speakBeforeEastBattle},
    {"fightOnEastVilage", &S::fightOnEastVilage},
    {"afterEastFight", &S::afterEastFight},
    {"closingEnterToCave1", &S::closingEnterToCave1},
    {"closingEnterToCave2", &S::closingEnterToCave2},
    {"closingEnterToCave3", &S::closingEnterToCave3},
    {"afterClosingEntersToCave", &S::afterClosingEntersToCave},
    {"killEnemiesInCave", &S::killEnemiesInCave},
    {"afterFightInCave", &S::afterFightInCave},
    {"speakWithGroupInForestAfterCave", &S::speakWithGroupInForestAfterCave},
    {"fightWithSwampPeoplesInForest", &S::fightWithSwampPeoplesInForest},
    {"speakWithWoundedInForest", &S::speakWithWoundedInForest},
    {"speakWithWoundedInCave", &S::speakWithWoundedInCave},
    {"speakWithComendantBeforeSwamp", &S::speakWithComendantBeforeSwamp},
    {"meetWithGroupOnSwamp", &S::meetWithGroupOnSwamp},
    {"shootingOnSwamp", &S::shootingOnSwamp},
    {"retreatOnSwamp", &S::retreatOnSwamp},
    {"meetWithAgroInVilage", &S::meetWithAgroInVilage},
    {"escortAgroToSwamp", &S::escortAgroToSwamp},
    {"meetWithBoatLeader", &S::meetWithBoatLeader},
    {"waitSpawnGuardForKillAgro", &S::waitSpawnGuardForKillAgro},
    {"protectedAgroOnSwamp", &S::protectedAgroOnSwamp},
    {"speakWithNewLeaderAfterGuard", &S::speakWithNewLeaderAfterGuard},
    {"killLeader", &S::killLeader},
    {"lastSpeakWithCommandant", &S::lastSpeakWithCommandant},
    {"jailDelivery", &S::jailDelivery},
    {"fightWithCommandant", &S::fightWithCommandant},
    {"speakWithNewLeaderAfterKillCommandant", &S::speakWithNewLeaderAfterKillCommandant},
    {"speakWithSwampLeaderAfterKillCommandant", &S::speakWithSwampLeaderAfterKillCommandant},
    {"speakWithCommandantForProtectSwamp", &S::speakWithCommandantForProtectSwamp},
    {"waitSpawnEnemiesOnSawmill", &S::waitSpawnEnemiesOnSawmill},
    {"killEnemiesOnSawmill", &S::killEnemiesOnSawmill},
    {"lastSpeakWithSwampLeader", &S::lastSpeakWithSwampLeader},
}};

// What each phase switches on and off.
struct PhaseRow {
    // Slots a row does not fill are null and are skipped; row 0 fills one of the three, row 2
    // fills all of them.
    std::array<Ref, 3> on{};
    // Null means that the row switches nothing off, and objects from earlier phases stay as they
    // are. Phase 18, for example, turns findMechanicKit on and does not touch speakWithMechanic.
    Ref off = nullptr;
};

// The position in the table is the phase number; the numbers in the comments are not read by
// anything, so a row inserted or moved shifts the meaning of those after it. The inner braces hold
// the objects to switch on, and a reference after them is the one to switch off: row 15 turns
// spawnGroupFromForestAfterVilage on and killMonstersInForest off. Earlier rows are not replayed,
// so setting phase 30 directly applies row 30 alone.
constexpr std::array<PhaseRow, S::PhaseCount> phaseTable = {{
    /* 0 */ {{&S::pickMedAndPipe}},
    /* 1 */ {{&S::afterWolfInForestDead, &S::spawnMonsterInForest}}, // then phase 2
    /* 2 */ {{&S::startGameBarrier, &S::afterWolfInForestDead, &S::vilageBaseBlackout}},
    /* 3 */ {{&S::caveJail}},
    /* 4 */ {{&S::blockPlayerInCave}},
    /* 5 */ {{&S::planting}},
    /* 6 */ {{&S::afterPlanting}},
    /* 7 */ {{&S::commandantAfterPlanting}},
    /* 8 */ {{&S::spawnTrader}},
    /* 9 */ {{&S::findingTrader}},
    /* 10 */ {{&S::findingTraderItems}},
    /* 11 */ {{&S::dialogWithComendant}},
    /* 12 */ {{&S::forestGroupMeeting}},
    /* 13 */ {{&S::spawnGroupInForest}},
    /* 14 */ {{&S::killMonstersInForest}},
    /* 15 */ {{&S::spawnGroupFromForestAfterVilage}, &S::killMonstersInForest},
    /* 16 */ {{&S::speakWithCommendantAfterKillMonsters}},
    /* 17 */ {{&S::speakWithMechanic}},
    /* 18 */ {{&S::findMechanicKit}},
    /* 19 */ {{&S::giveKitMechanic}},
    /* 20 */ {{&S::speakFirstWithHiller}, &S::giveKitMechanic},
    /* 21 */ {{&S::findSproutsForHealer}, &S::speakFirstWithHiller},
    /* 22 */ {{&S::giveSproutsForHealer}},
    /* 23 */ {{&S::speakBeforeEastBattle}, &S::giveSproutsForHealer},
    /* 24 */ {{&S::fightOnEastVilage}, &S::speakBeforeEastBattle},
    /* 25 */ {{&S::afterEastFight}},
    /* 26 */ {{&S::closingEnterToCave1}},
    /* 27 */ {{&S::closingEnterToCave2}},
    /* 28 */ {{&S::closingEnterToCave3}},
    /* 29 */ {{&S::afterClosingEntersToCave}},
    /* 30 */ {{&S::killEnemiesInCave}, &S::afterClosingEntersToCave},
    /* 31 */ {{&S::afterFightInCave}},
    /* 32 */ {{&S::speakWithGroupInForestAfterCave}, &S::afterFightInCave},
    /* 33 */ {{&S::fightWithSwampPeoplesInForest}, &S::speakWithGroupInForestAfterCave},
    /* 34 */ {{&S::speakWithWoundedInForest}},
    /* 35 */ {{&S::speakWithWoundedInCave}},
    /* 36 */ {{&S::speakWithComendantBeforeSwamp}, &S::speakWithWoundedInCave},
    /* 37 */ {{&S::meetWithGroupOnSwamp}, &S::speakWithComendantBeforeSwamp},
    /* 38 */ {{&S::shootingOnSwamp}, &S::meetWithGroupOnSwamp},
    /* 39 */ {{&S::retreatOnSwamp}},
    /* 40 */ {{&S::meetWithAgroInVilage}, &S::retreatOnSwamp},
    /* 41 */ {{&S::escortAgroToSwamp}, &S::meetWithAgroInVilage},
    /* 42 */ {{&S::meetWithBoatLeader}, &S::escortAgroToSwamp},
    /* 43 */ {{&S::waitSpawnGuardForKillAgro}, &S::meetWithBoatLeader},
    /* 44 */ {{&S::protectedAgroOnSwamp}},
    /* 45 */ {{&S::speakWithNewLeaderAfterGuard}},
    /* 46 */ {{&S::killLeader}, &S::speakWithNewLeaderAfterGuard},
    /* 47 */ {{&S::lastSpeakWithCommandant}},
    /* 48 */ {{&S::jailDelivery}, &S::lastSpeakWithCommandant},
    /* 49 */ {{&S::fightWithCommandant}, &S::jailDelivery},
    /* 50 */ {{&S::speakWithNewLeaderAfterKillCommandant}},
    /* 51 */ {{&S::speakWithSwampLeaderAfterKillCommandant}, &S::speakWithNewLeaderAfterKillCommandant},
    /* 52 */ {{&S::speakWithCommandantForProtectSwamp}, &S::speakWithSwampLeaderAfterKillCommandant},
    /* 53 */ {{&S::waitSpawnEnemiesOnSawmill}, &S::speakWithCommandantForProtectSwamp},
    /* 54 */ {{&S::killEnemiesOnSawmill}},
    /* 55 */ {{&S::lastSpeakWithSwampLeader}},
}};

// A handle that yields no object is skipped, which lets the same tables serve scenes that fill in
// just some of the references.
void SetActive(const dv::Handle<dv::GameObject>& behaviour, bool active) {
    if (dv::GameObject* object = behaviour.Get()) object->SetActive(active);
}

} // namespace

void StoryManager::Awake() {
    // Waking applies no phase row, not even that of the initial StartGame, so the listed objects
    // stay off until SetCurrentPhase is called.
    DisableAllBehaviour();
    // The code below the story asks it and hears of its changes through these.
    StoryProgress::OnCurrentPhaseAsked().Add(this, &StoryManager::AnswerCurrentPhase);
    NonCombatantStory::OnDialogVariantAsked().Add(this, &StoryManager::AnswerDialogVariant);
    ChangedPhaseEvent.Add([] { StoryProgress::OnPhaseChanged().Invoke(); });
}

// The answer goes back through the reference; the asker's optional is overwritten with the stored
// phase.
void StoryManager::AnswerCurrentPhase(std::optional<StoryPhase>& phase) {
    phase = currentPhase;
}

void StoryManager::AnswerDialogVariant(const std::string& schema, std::optional<int>& variant) {
    // Uses find and not operator[], which would add an entry with variant 0 for an unknown schema.
    // When the schema is missing, the asker's value is left untouched.
    if (auto it = NonCombatantsDialogesPhases.find(schema); it != NonCombatantsDialogesPhases.end())
        variant = it->second;
}

void StoryManager::Reflect(dv::TypeBuilder<StoryManager>& b) {
    for (const BehaviourField& field : behaviourFields)
        b.Field(field.name, field.member);
}

void StoryManager::DisableAllBehaviour() {
    for (const BehaviourField& field : behaviourFields)
        SetActive(this->*field.member, false);
}

void StoryManager::SetCurrentPhase(StoryPhase value) {
    dv::Log::Info("Phase check: ", PhaseName(value));
    // This check must come before the table is indexed: a value such as -1 or 56 has no row, and
    // reading one would go outside the array.
    if (!IsDefined(value)) {
        // Logged and reported as it came; nothing stored, nothing switched.
        AfterPhaseSet(value);
        return;
    }
    const PhaseRow& row = phaseTable[size_t(value)];
    // Stored before any object is switched, so code that runs because of the switching already
    // reads the new phase. During row 1 it still reads the previous one.
    if (value != StoryPhase::EnemySpawn) currentPhase = value;
    for (Ref ref : row.on)
        if (ref) SetActive(this->*ref, true);
    // Switching off comes after switching on, so an object named in both parts of a row would end
    // up off.
    if (row.off) SetActive(this->*row.off, false);
    // Phase 1 is never stored: it runs phase 2 in full, then the closing steps once more.
    if (value == StoryPhase::EnemySpawn) SetCurrentPhase(StoryPhase::BetweenForestAndCamp);
    // Reports currentPhase and not value. Setting phase 1 from phase 0 applies row 1, then the
    // nested call stores 2, applies row 2 and reports 2; back here the stored phase is reported
    // again, so 2 goes out twice and 1 not at all.
    AfterPhaseSet(currentPhase);
}

void StoryManager::AfterPhaseSet(StoryPhase reported) {
    SendStoryEventFor(reported);
    // An exception from a listener is logged and goes no further. The phase is already stored and
    // its objects switched by then, and in the phase 1 case the outer call can still finish its
    // own closing steps.
    try {
        ChangedPhaseEvent.Invoke();
    } catch (const std::exception& e) {
        AnalyticsEventsHelper::LogException(e);
    } catch (...) {
        // Catches what does not derive from std::exception; the exception pointer is the only
        // handle on it here.
        AnalyticsEventsHelper::LogException(std::current_exception());
    }
}

// Sends the event for the stored phase again without switching objects or raising
// ChangedPhaseEvent.
void StoryManager::SendAnalyticsEvent() {
    SendStoryEventFor(currentPhase);
}

void StoryManager::SendStoryEventFor(StoryPhase phase) {
    PlayerStats* stats = PlayerStats::Instance();
    ItemsManager* items = ItemsManager::Instance();
    // Both managers are needed for the values sent below. If both are absent, the warning names
    // PlayerStats alone.
    if (!stats || !items) {
        dv::Log::Warning("[StoryManager] no ", !stats ? "PlayerStats" : "ItemsManager",
                         " in the scene; story event for ", PhaseName(phase), " not sent");
        return;
    }
    // "ag" has always carried the interval attribute; dashboards read it that way.
    AnalyticsEventsHelper::SendStoryEvent(phase, stats->Money(), stats->Accuracy, stats->Interval(),
                                          stats->Luck(), items->ItemsInInventory);
}

} // namespace Duskvane
