// Every location holds the object its items live under: an item put into the bag or dropped on
// the ground lands there, and the game never has to make one and warn.
#include "tests/world/OpenLocation.h"

#include "items/Item.h"
#include "items/ItemsManager.h"
#include "tests/engine/platform/LogCapture.h"

#include <gtest/gtest.h>

namespace {

using namespace Duskvane;
using Item = Behaviour::Inventory::Types::Item;

TEST(ItemsCollection, EveryLocationHoldsTheObjectItsItemsLiveUnder) {
    for (const char* scene : {"l1_vilage", "l2_forest", "l3_swamp", "l4_sawmill", "l5_cave"}) {
        SCOPED_TRACE(scene);
        DuskvaneTest::Location location(scene);
        ASSERT_TRUE(location.loaded);
        ItemsManager* items = ItemsManager::Instance();
        const Item* bandage = ItemsManager::FindItemTemplate("bangage");
        ASSERT_TRUE(items && bandage);
        const dv::GameObject* collection = dv::GameObject::Find(ItemsManager::itemsCollectionName);
        ASSERT_NE(collection, nullptr);

        LogCapture log(dv::LogLevel::Warning);
        ASSERT_TRUE(items->MoveToBag(*bandage));
        const Item* dropped =
            items->AddToDropedShowOnScene(*bandage, 1.0f, location.Player().Position(), {}, false);
        ASSERT_NE(dropped, nullptr);
        EXPECT_EQ(log.Count(dv::LogLevel::Warning, ItemsManager::itemsCollectionName), 0) << log.All();
        ASSERT_EQ(items->ItemsInInventory.ItemsInBag.size(), 1u);
        const Item* held = items->ItemsInInventory.ItemsInBag[0].Get();
        ASSERT_NE(held, nullptr);
        EXPECT_EQ(held->GetTransform().Parent(), &collection->GetTransform()) << "in the bag";
        EXPECT_EQ(dropped->GetTransform().Parent(), &collection->GetTransform()) << "on the ground";
    }
}

} // namespace
