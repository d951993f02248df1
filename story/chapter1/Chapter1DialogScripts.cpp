/*
 * Each Start carries out one step of the story: it changes characters, their dialog phases or the
 * bag, sets the next phase, and in some classes travels on. Where a class travels, the phase is
 * set before the call. The patrol's steps share the tables of ForestPatrol, and the last one
 * leaves the survivors' names there for the village.
 */
#include "story/chapter1/Chapter1DialogScripts.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "items/ItemsManager.h"
#include "story/StoryManager.h"
#include "story/StoryScript.h"
#include "story/chapter1/ForestPatrol.h"

namespace Duskvane {

namespace {
void SetPhase(StoryManager::StoryPhase phase) {
    // Without a StoryManager the change of phase is silently dropped, and the caller carries on.
    if (StoryManager* story = StoryManager::Instance()) story->SetCurrentPhase(phase);
}
} // namespace

void MovingPlantedFromJail::Start() {
    ItemsManager* items = ItemsManager::Instance();
    const auto* sprout = ItemsManager::FindItemTemplate(sproutsTemplate);
    for (int i = 0; i < sproutsCount; ++i) {
        // Each sprout is tried on its own. If the bag takes two of the three, one error is logged;
        // if the manager or the template is missing, three are. In every case the phase and the
        // travel below still follow.
        if (!items || !sprout || !items->MoveToBag(*sprout))
            dv::Log::Error("[MovingPlantedFromJail] a start sprout did not go into the bag");
    }
    SetPhase(StoryManager::StoryPhase::Planting);
    StoryScript::Travel("l1_vilage", 1, checkpointName);
}

void MovingToCommandantAterPlanting::Start() {
    SetPhase(StoryManager::StoryPhase::CommandantAfterPlanting);
    StoryScript::Travel("l5_cave", 0);
}

void MovingToTraderSpeaking::Start() {
    // TraderToComandant spawns the same id again later, at his post in the village.
    StoryScript::DestroyCharacter("npc_people_comendant");
    SetPhase(StoryManager::StoryPhase::SpawnTrader);
    StoryScript::Travel("l1_vilage", 2);
}

void SpawnTraderItems::Start() {
    SetPhase(StoryManager::StoryPhase::FindingTraderItems);
    StoryScript::SetDialogPhase(NpcTraderName, 1);
    StoryScript::SetDialogPhase(NpcGateSecurity, 3);
    StoryScript::NamedSave(checkpointName);
    StartRoutine(RemoveNextFrame());
}

dv::Routine SpawnTraderItems::RemoveNextFrame() {
    // The component outlives its own Start by a frame. What is destroyed is the component, not the
    // game manager's object it sits on.
    co_await dv::WaitNextFrame();
    dv::GameObject::Destroy(this);
}

void TraderToComandant::Start() {
    SetPhase(StoryManager::StoryPhase::DialogWithComendant);
    StoryScript::SetDialogPhase(SpawnTraderItems::NpcTraderName, 3);
    // Used both as spawn and as guard point, so he stands at his post from the start with no way
    // to walk.
    const dv::Vector3 post{161.608f, 51.472f, 231.595f};
    StoryScript::SpawnCharacter({.id = "npc_people_comendant",
                                 .position = post,
                                 .guarding = true,
                                 .guardPosition = post,
                                 .guardRotation = {0, 20, 0},
                                 .dialogPhase = 3});
}

void SpawnForestGroup::Start() {
    StoryScript::SetDialogPhase("npc_people_comendant", 4);
    for (size_t i = 0; i < ForestPatrol::Members.size(); ++i) {
        // Members and VillageSpots are matched by index, so their orders must agree: i = 1 puts
        // npc_people_forest_soldier_1 at x 55.46, z 232.96, facing yaw 137.
        const auto& [x, y, z, yaw] = ForestPatrol::VillageSpots[i];
        StoryScript::SpawnCharacter({.id = ForestPatrol::Members[i],
                                     .position = {x, y, z},
                                     .guarding = true,
                                     .guardPosition = {x, y, z},
                                     .guardRotation = {0, yaw, 0}});
    }
    SetPhase(StoryManager::StoryPhase::ForestGroupMeeting);
}

void JumpToForestWithGroup::Start() {
    for (const char* id : ForestPatrol::Members)
        StoryScript::DestroyCharacter(id);
    SetPhase(StoryManager::StoryPhase::SpawnGroupInForest);
    StoryScript::Travel("l2_forest", 0, checkpointName);
}

void JumpToVilageAfterKillMonsters::Start() {
    std::vector<std::string>& alive = ForestPatrol::AlivedNames();
    // The list outlives this component, so names from an earlier run must go before new ones are
    // added.
    alive.clear();
    for (const char* id : ForestPatrol::Members) {
        // The fallen are neither listed nor destroyed here. If the first soldier died, the list
        // becomes captain, second soldier, with no gap between them.
        if (!StoryScript::IsAlive(StoryScript::FindCharacter(id))) continue;
        StoryScript::DestroyCharacter(id);
        alive.emplace_back(id);
    }
    SetPhase(StoryManager::StoryPhase::SpawnGroupFromForestAfterVilage);
    StoryScript::Travel("l1_vilage", 3);
}

} // namespace Duskvane
