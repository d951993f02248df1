/*
 * Start launches Guide, which first has ReturnQuestItemsToChests put the quest items back where
 * they belong, then finds their chests and polls the bag to decide where the minimap points.
 * QuestItems ties it together: its index pairs an item with its chest in both methods. When both
 * items are carried, the trader's dialog moves on and the object switches itself off.
 */
#include "story/chapter1/FindingTraderItems.h"

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "items/ChestModel.h"
#include "items/ChestRequests.h"
#include "items/Item.h"
#include "items/ItemsManager.h"
#include "story/StoryScript.h"

namespace Duskvane {

using Behaviour::Inventory::Types::Item;

void FindingTraderItems::Start() {
    StartRoutine(Guide());
}

void FindingTraderItems::ReturnQuestItemsToChests() {
    ItemsManager* items = ItemsManager::Instance();
    for (const auto& [itemId, chestId] : QuestItems) {
        for (Item* loose : dv::Engine::Current().ActiveScene().FindObjectsOfType<Item>()) {
            auto* collider = loose->GetGameObject().GetComponent<dv::Collider>();
            // Only an item with an enabled collider counts as lying loose; others with the same ID
            // are left alone.
            if (loose->ID == itemId && collider && collider->Enabled())
                dv::GameObject::DestroyImmediate(&loose->GetGameObject());
        }
        const bool carried = items && items->ContainItemInBag(itemId, 1);
        // An item is requested only when neither the bag nor the chest has it, so a repeated call
        // does not double it.
        if (!carried && !ChestRequests::Contains(chestId, itemId))
            ChestRequests::OnAddRequested().Invoke(chestId, SerializedItem{itemId, 1.0f});
    }
}

dv::Routine FindingTraderItems::Guide() {
    co_await dv::WaitNextFrame();
    ReturnQuestItemsToChests();
    co_await dv::WaitNextFrame();
    ChestModel* chests[2] = {nullptr, nullptr};
    for (ChestModel* chest : dv::Engine::Current().ActiveScene().FindObjectsOfType<ChestModel>()) {
        for (size_t i = 0; i < QuestItems.size(); ++i)
            if (chest->UniqueId == QuestItems[i].second) chests[i] = chest;
    }
    // Both chests are needed for the guiding below. With even one missing, the minimap gets the
    // fallback point, if set, and the routine ends without touching the trader's dialog.
    if (!chests[0] || !chests[1]) {
        if (dv::GameObject* point = targetExceptVillage.Get())
            StoryScript::PointMinimap(point->GetTransform().Position());
        co_return;
    }
    while (true) {
        ItemsManager* items = ItemsManager::Instance();
        if (!items) co_return;
        // The bag is read afresh on each pass, and the first item takes precedence: a player
        // carrying only the second is still led to the first chest, and one who loses an item is
        // led back to its chest.
        if (!items->ContainItemInBag(QuestItems[0].first, 1)) {
            StoryScript::PointMinimap(chests[0]->GetGameObject().GetTransform().Position());
        } else if (!items->ContainItemInBag(QuestItems[1].first, 1)) {
            StoryScript::PointMinimap(chests[1]->GetGameObject().GetTransform().Position());
        } else {
            if (dv::GameObject* trader = dv::GameObject::Find(traderName))
                StoryScript::PointMinimap(trader->GetTransform().Position());
            // Reached only with both items in the bag at the same check.
            StoryScript::SetDialogPhase(traderName, 2);
            GetGameObject().SetActive(false);
            co_return;
        }
        co_await dv::WaitForSeconds(0.5);
    }
}

} // namespace Duskvane
