/*
 * Follows the planting by polling the planting area and the player's bag each frame. While the
 * area reports its landing zone as entered, Update moves the help pointer one step on and tests
 * for the end; otherwise it takes the guidance away. The flag areaHelpStarted keeps the area's
 * help texts from being started every frame, and leaving the zone resets it, so the next visit
 * begins again at "help14".
 */
#include "story/chapter1/Planting.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "items/InventoryScreen.h"
#include "items/Item.h"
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
    HideHelpPointers();
    if (areaHelpStarted) {
        StopAllRoutines();
        StoryScript::HideAllHelp();
        areaHelpStarted = false;
    }
}

void Planting::PlaceHelpPointer() {
    // A pointer that cannot be placed must not hold up the planting.
    try {
        InventoryScreen* inventory = InventoryScreen::Instance();
        if (!inventory || !inventory->Visbily()) {
            StoryScript::SetHelpPointer(true, inventoryButtonTransform);
            return;
        }
        // The open panel covers the display's button, so the panel's own pointer leads on inside it.
        StoryScript::SetHelpPointer(false);
        const InventoryScreen::Item* selected = inventory->SelectedItem();
        // With the sprouts selected the next step is the action button; until then the pointer
        // leads to their slot in the bag.
        if (selected && selected->ID == sproutsItemId) {
            inventory->SetHelpPointerOnActionButton(0);
        } else if (const ItemsManager* items = ItemsManager::Instance()) {
            // Slot 0 is a valid place, so only a negative index means there is nothing to point
            // at.
            if (const int index = items->IndexItemInBag(sproutsItemId); index >= 0)
                inventory->SetHelpPointerOnInventorySlot(index);
        }
    } catch (const std::exception& e) {
        dv::Log::Error("[Planting] help pointer: ", e.what());
    }
}

void Planting::HideHelpPointers() {
    StoryScript::SetHelpPointer(false);
    if (InventoryScreen* inventory = InventoryScreen::Instance()) inventory->HideHelpPointer();
}

bool Planting::CheckEnd() {
    ItemsManager* items = ItemsManager::Instance();
    // A missing manager means "not finished", so the phase cannot end just because the bag could
    // not be read.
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
    // PlaceHelpPointer ran earlier in this same frame and may have set a pointer. The object is
    // now inactive, so no later Update would clear it.
    HideHelpPointers();
    // Saved last, so that the checkpoint is taken with the raider spawned, the guard's dialog
    // moved on and the new story phase set.
    StoryScript::NamedSave("afterPlanting");
    return true;
}

} // namespace Duskvane
