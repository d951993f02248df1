#include "story/chapter1/Chapter1DialogScripts.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "items/ItemsManager.h"
#include "story/StoryManager.h"
#include "story/StoryScript.h"

namespace Duskvane {

namespace {
void SetPhase(StoryManager::StoryPhase phase) {
    if (StoryManager* story = StoryManager::Instance()) story->SetCurrentPhase(phase);
}
} // namespace

void MovingPlantedFromJail::Start() {
    ItemsManager* items = ItemsManager::Instance();
    const auto* sprout = ItemsManager::FindItemTemplate(sproutsTemplate);
    for (int i = 0; i < sproutsCount; ++i) {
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
    co_await dv::WaitNextFrame();
    dv::GameObject::Destroy(this);
}

void TraderToComandant::Start() {
    SetPhase(StoryManager::StoryPhase::DialogWithComendant);
    StoryScript::SetDialogPhase(SpawnTraderItems::NpcTraderName, 3);
    const dv::Vector3 post{161.608f, 51.472f, 231.595f};
    StoryScript::SpawnCharacter({.id = "npc_people_comendant",
                                 .position = post,
                                 .guarding = true,
                                 .guardPosition = post,
                                 .guardRotation = {0, 20, 0},
                                 .dialogPhase = 3});
}

} // namespace Duskvane
