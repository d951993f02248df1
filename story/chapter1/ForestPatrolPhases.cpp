/*
 * Takes the story from the talk with the commandant through the patrol's fight and back to him.
 * Some components only guide, pointing the minimap and in places showing help; the two that spawn
 * the patrol also set the next phase themselves. KillMonstersInForest watches the fight frame by
 * frame, fails the game when no member is left and otherwise opens the next talk. The survivors
 * reach the village through ForestPatrol::AlivedNames, which must be filled before
 * SpawnGroupFromForestAfterVilage starts.
 */
#include "story/chapter1/ForestPatrolPhases.h"

#include "characters/PeopleController.h"
#include "characters/ai/GuardingState.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "services/StoreReviewManager.h"
#include "story/StoryManager.h"
#include "story/StoryScript.h"
#include "story/chapter1/ForestPatrol.h"

namespace Duskvane {

namespace {
constexpr const char* commandantId = "npc_people_comendant";

void SetPhase(StoryManager::StoryPhase phase) {
    if (StoryManager* story = StoryManager::Instance()) story->SetCurrentPhase(phase);
}

/// Points at `elsewhere` when the scene has it; else, at the end of the frame, at the character.
dv::Routine PointAtOrElsewhere(const dv::Handle<dv::GameObject>& elsewhere, const char* characterId,
                               bool& here) {
    // Both parameters are references, so the caller must co_await this routine: that keeps the
    // caller's `here` alive until the end. Started on its own, it could outlive them.
    if (dv::GameObject* point = elsewhere.Get()) {
        StoryScript::PointMinimap(point->GetTransform().Position());
        here = false;
        co_return;
    }
    // Says only that the scene has no `elsewhere` point. It is true even if the character is then
    // not found.
    here = true;
    co_await dv::WaitForEndOfFrame();
    if (dv::GameObject* character = dv::GameObject::Find(characterId))
        StoryScript::PointMinimap(character->GetTransform().Position());
}
} // namespace

void DialogWithComendant::Start() {
    StartRoutine(Guide());
}

dv::Routine DialogWithComendant::Guide() {
    bool here = false;
    co_await PointAtOrElsewhere(targetExceptVillage, commandantId, here);
    // The help belongs to the scene where the character is; when the minimap points elsewhere, it
    // is left out.
    if (!here) co_return;
    std::vector<StoryScript::HelpStep> help{{"help4", 5.0f}, {"help5", 5.0f}};
    co_await StoryScript::HelpSequence(std::move(help), true);
}

void ForestGroupMeeting::Start() {
    StartRoutine(Guide());
}

dv::Routine ForestGroupMeeting::Guide() {
    bool here = false;
    // The first member is the captain, so the minimap leads to him.
    co_await PointAtOrElsewhere(targetsExceptVillage, ForestPatrol::Members[0], here);
    if (!here) co_return;
    std::vector<StoryScript::HelpStep> help{{"help9", 5.0f}};
    co_await StoryScript::HelpSequence(std::move(help), true);
}

void SpawnGroupInForest::Start() {
    // The three arrays follow the order of ForestPatrol::Members and must change with it: index 0
    // makes the captain appear at CaptainPos, walk to CaptainGuard and face as CaptainRot says.
    const dv::Vector3 from[] = {CaptainPos, SoldierFirstPos, SoldierSecondPos};
    const dv::Vector3 to[] = {CaptainGuard, SoldierFirstGuard, SoldierSecondGuard};
    const dv::Vector3 facing[] = {CaptainRot, SoldierFirstRot, SoldierSecondRot};
    for (size_t i = 0; i < ForestPatrol::Members.size(); ++i) {
        StoryScript::SpawnCharacter({.id = ForestPatrol::Members[i],
                                     .position = from[i],
                                     .guarding = true,
                                     .guardPosition = to[i],
                                     .guardRotation = facing[i],
                                     .dialogPhase = 1});
    }
    for (const EnemyToSpawn& enemy : enemiesToSpawn)
        StoryScript::SpawnCharacter({.id = enemy.EnemyNameInResources, .position = enemy.PointToSpawn});
    SetPhase(StoryManager::StoryPhase::KillMonstersInForest);
}

PeopleController* KillMonstersInForest::FirstAlive() const {
    // The patrol is kept in member order, so the captain is chosen while he lives, then the first
    // soldier, then the second. Null means that none is left.
    for (const auto& member : patrol)
        if (StoryScript::IsAlive(member.Get())) return member.Get();
    return nullptr;
}

void KillMonstersInForest::Update() {
    if (!found) {
        // The members are looked up once, on the first Update, so they must have been spawned by
        // then; the handles are reused from there on.
        for (const char* id : ForestPatrol::Members)
            patrol.emplace_back(StoryScript::FindPerson(id));
        found = true;
    }
    checkTimer -= dv::Time::DeltaTime();
    // Only the test for failure waits for the timer; the minimap and the dialog below are handled
    // every frame. The timer restarts from the full interval, so a long frame causes one check,
    // not several.
    if (checkTimer <= 0) {
        checkTimer = checkInterval;
        if (!failed && !FirstAlive()) {
            failed = true; // one failure, however many frames the screen takes to come up
            StoryScript::FailGame("dead2");
        }
    }
    if (!helpShown) {
        helpShown = true;
        std::vector<StoryScript::HelpStep> help{{"help10", 5.0f}};
        StartRoutine(StoryScript::HelpSequence(std::move(help)));
    }
    PeopleController* first = FirstAlive();
    // With nobody alive, the minimap keeps its last point.
    if (!first) return;
    StoryScript::PointMinimap(first->GetGameObject().GetTransform().Position());
    // The talk after the fight is given to whoever is first alive, once he stands guard at his
    // point. It is given once: dialogSet is not cleared when a different member becomes the first.
    if (!dialogSet && dynamic_cast<AI::GuardingState*>(first->CurrentState()) &&
        first->DoneGuardTargetPosition()) {
        first->NowDialogPhase = 2;
        dialogSet = true;
    }
}

void SpawnGroupFromForestAfterVilage::Start() {
    const std::vector<std::string>& alive = ForestPatrol::AlivedNames();
    // Spots go by place in the list, not by member. If the first soldier fell, the second is at
    // index 1 and takes the spot at x 55.46. An empty list spawns nobody, and the steps below
    // still run.
    for (size_t i = 0; i < alive.size() && i < ForestPatrol::VillageSpots.size(); ++i) {
        const auto& [x, y, z, yaw] = ForestPatrol::VillageSpots[i];
        StoryScript::SpawnCharacter({.id = alive[i],
                                     .position = {x, y, z},
                                     .guarding = true,
                                     .guardPosition = {x, y, z},
                                     .guardRotation = {0, yaw, 0},
                                     .dialogPhase = 3});
    }
    SetPhase(StoryManager::StoryPhase::SpeakWithCommendantAfterKillMonsters);
    StoreReviewManager::Instance().ShowReviewPopupWithInterval();
    StoryScript::SetDialogPhase(commandantId, 5);
    // Saved after the new phase and the commandant's dialog phase are set, so both changes come
    // before the save.
    StoryScript::NamedSave(saveName);
    GetGameObject().SetActive(false);
}

void SpeakWithCommendantAfterKillMonsters::Start() {
    StartRoutine(Guide());
}

dv::Routine SpeakWithCommendantAfterKillMonsters::Guide() {
    co_await dv::WaitNextFrame();
    // A set target wins over the commandant, who is looked up by name only without one. If neither
    // exists, the minimap stays as it was.
    if (dv::GameObject* point = targetExceptVillage.Get())
        StoryScript::PointMinimap(point->GetTransform().Position());
    else if (dv::GameObject* commandant = dv::GameObject::Find(commandantId))
        StoryScript::PointMinimap(commandant->GetTransform().Position());
}

} // namespace Duskvane
