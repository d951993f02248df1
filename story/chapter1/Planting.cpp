#include "story/chapter1/Planting.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "items/ItemsManager.h"
#include "items/PlantingArea.h"
#include "story/StoryManager.h"
#include "story/StoryScript.h"

#include <exception>

namespace Duskvane {

void Planting::Start() {
    StoryScript::CloseAllExits();
    if (PlantingArea* area = PlantingArea::Instance())
        StoryScript::PointMinimap(area->GetTransform().Position());
    else
        dv::Log::Error("[Planting] the scene has no planting area");
    StartRoutine(StoryScript::HelpSequence({{"help12", 5.0f}, {"help13", 4.0f}}));
}

void Planting::Update() {
    PlantingArea* area = PlantingArea::Instance();
    if (area && area->InLandingZone) {
        if (!areaHelpStarted) {
            areaHelpStarted = true;
            StartRoutine(StoryScript::HelpSequence({{"help14", 4.0f}, {"help15", 5.5f}, {"help16", 5.5f}}));
        }
        PlaceHelpPointer();
        CheckEnd();
        return;
    }
    StoryScript::SetHelpPointer(false);
    if (areaHelpStarted) {
        StopAllRoutines();
        StoryScript::HideAllHelp();
        areaHelpStarted = false;
    }
}

void Planting::PlaceHelpPointer() {
    // A pointer that cannot be placed must not hold up the planting.
    try {
        StoryScript::SetHelpPointer(true, inventoryButtonTransform);
    } catch (const std::exception& e) {
        dv::Log::Error("[Planting] help pointer: ", e.what());
    }
}

bool Planting::CheckEnd() {
    ItemsManager* items = ItemsManager::Instance();
    if (!items || items->ContainItemInBag(sproutsItemId, 1)) return false;
    StoryScript::HideAllHelp();
    StoryScript::Spawn raider;
    raider.id = enemyPeopleName;
    raider.position = enemyPosition;
    raider.aggression = true;
    StoryScript::SpawnCharacter(raider);
    StoryScript::SetDialogPhase(gateSecurityName, 1);
    if (StoryManager* story = StoryManager::Instance())
        story->SetCurrentPhase(StoryManager::StoryPhase::AfterPlanting);
    GetGameObject().SetActive(false);
    StoryScript::SetHelpPointer(false);
    StoryScript::NamedSave("afterPlanting");
    return true;
}

} // namespace Duskvane
