// The trader's lost things in the village as the game loads it.
#include "core/GameLayers.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Cursor.h"
#include "engine/physics/Physics.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Templates.h"
#include "items/ChestRequests.h"
#include "items/ItemsManager.h"
#include "story/chapter1/FindingTraderItems.h"

#include <gtest/gtest.h>

namespace {

using namespace Duskvane;

// Loads the village, puts one quest item in the scene as a loose object and another in the
// player's bag, then asks for the quest items to be returned and looks at both chests. The two
// items take the two different paths through ReturnQuestItemsToChests in a single call.
TEST(TraderItems, ALooseQuestItemGoesIntoItsChestUnlessThePlayerCarriesIt) {
    GameLayers::Install();
    dv::Physics::ResetSettings();
    dv::Time::SetTimeScale(1);
    dv::Engine engine;
    ASSERT_TRUE(dv::SceneManager::LoadScene("l1_vilage"));
    // Three frames pass so the scene's objects have started before the items manager is used.
    for (int i = 0; i < 3; ++i)
        engine.Step(1.0 / 60);
    ItemsManager* items = ItemsManager::Instance();
    ASSERT_NE(items, nullptr);
    const auto& [photo, photoChest] = FindingTraderItems::QuestItems[0];
    const auto& [record, recordChest] = FindingTraderItems::QuestItems[1];
    // If the chest held the photo from the start, the check after the return would prove nothing.
    ASSERT_FALSE(ChestRequests::Contains(photoChest, photo));

    // The photo lies in the grass; the player already carries the record.
    ASSERT_NE(
        dv::Templates::Instantiate(std::string("Items/") + photo, {60, 52, 370}, dv::Quaternion::identity()),
        nullptr);
    ASSERT_TRUE(items->MoveToBag(*ItemsManager::FindItemTemplate(record)));
    engine.Step(1.0 / 60);

    FindingTraderItems::ReturnQuestItemsToChests();
    EXPECT_TRUE(ChestRequests::Contains(photoChest, photo)) << "the loose photo is back in its chest";
    EXPECT_FALSE(ChestRequests::Contains(recordChest, record)) << "the record stays with the player";
    // Objects are searched by name, so a photo that was copied into the chest but also left lying
    // in the scene still fails the test.
    for (dv::GameObject* object : dv::Engine::Current().ActiveScene().FindObjectsOfType<dv::GameObject>())
        EXPECT_NE(object->Name(), std::string(photo)) << "nothing of the photo lies about";
    dv::Cursor::Reset();
}

} // namespace
