// The chests of the shipped locations: each shows its picture in the picking popup, and the caches
// (every chest the story does not fill) give their content through the real popup, keep what the
// player leaves, and refill only once their hours have passed.
#include "core/GameLayers.h"
#include "core/GameManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Image.h"
#include "items/ChestModel.h"
#include "items/Item.h"
#include "items/ItemsManager.h"
#include "ui/PickItemsPopup.h"
#include "world/GameTimeManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace {

using Duskvane::ChestModel;
using Duskvane::SerializedItem;
using Duskvane::UI::PickItemsPopup;

struct Cache {
    const char* id;    ///< a chest that refills itself
    int hoursToRefill; ///< in-game hours
};

// A location and the chests in it that refill. Its other chests have to be among the story chests
// named in the test.
struct Location {
    const char* scene;
    std::vector<Cache> caches;
};

// Runs the shipped scenes one after another, each in an engine of its own, and opens chests the
// way the game does.
class LocationChests : public testing::Test {
protected:
    void Load(const char* scene) {
        // Layers, physics settings and time scale are set through static calls and do not belong
        // to one engine, so each load puts them back to a known state.
        Duskvane::GameLayers::Install();
        dv::Physics::ResetSettings();
        dv::Time::SetTimeScale(1);
        engine.reset(); // the last location's first: a new engine stands in for the one before it
        engine = std::make_unique<dv::Engine>();
        ASSERT_TRUE(dv::SceneManager::LoadScene(scene));
        // The scene runs one step before the freeze is lifted, and the second step is the first to
        // run unfrozen.
        engine->Step(1.0 / 60);
        Duskvane::GameManager::SetFreezeGame(
            false); // a location opened without a save waits in its list of saves
        engine->Step(1.0 / 60);
    }
    // Looked up again at each use, since the popup belongs to the current scene and Load replaces
    // that. Callers check for null.
    PickItemsPopup* Popup() const { return engine->ActiveScene().FindObjectOfType<PickItemsPopup>(); }
    /// Opens the chest, takes everything the popup offers and closes it; returns what it offered.
    std::string TakeAll(ChestModel& chest) {
        chest.OpenChest();
        PickItemsPopup* popup = Popup();
        if (!popup) return "(no popup)";
        // Written down before PickAllItems empties the popup. An empty chest gives an empty
        // string, which the refill checks below rely on.
        const std::string offered = SerializedItem::ToStringCollection(popup->Items());
        popup->PickAllItems();
        EXPECT_TRUE(popup->Items().empty()) << "an empty bag takes all of " << offered;
        popup->Close();
        engine->Step(1.0 / 60);
        return offered;
    }

    // A pointer, so that Load can destroy one engine before it builds the next.
    std::unique_ptr<dv::Engine> engine;
};

TEST_F(LocationChests, EveryChestShowsItsPictureAndEachCacheRefillsOnlyAfterItsHours) {
    // Chests filled by the story. They need a picture too, but their content is not checked here.
    const std::set<std::string> storyChests = {"VillageTraderQuest1", "VillageTraderQuest2",
                                               "SawmillMechanicQuest"};
    const Location locations[] = {
        {"l1_vilage", {{"VillageChestCamp", 24}, {"VillageChestEast", 36}}},
        {"l2_forest", {{"ForestHunterCache", 24}}},
        {"l3_swamp", {{"SwampFishermanChest", 36}}},
        {"l4_sawmill", {{"SawmillStoreChest", 36}}},
        {"l5_cave", {{"CaveSmugglersChest", 48}}},
    };
    for (const Location& location : locations) {
        SCOPED_TRACE(location.scene);
        Load(location.scene);
        const std::vector<ChestModel*> chests = engine->ActiveScene().FindObjectsOfType<ChestModel>();
        ASSERT_FALSE(chests.empty());
        for (const ChestModel* chest : chests) {
            SCOPED_TRACE(chest->UniqueId);
            ASSERT_FALSE(chest->Icon.Path().empty());
            const auto picture = dv::RenderAssets::FindTexture(chest->Icon.Path());
            ASSERT_NE(picture, nullptr);
            EXPECT_EQ(picture->Width(), 128);
            // Each chest must be either a listed cache or a story chest, so a chest added to a
            // scene has to be entered in one of the two lists above.
            const bool cache = std::any_of(location.caches.begin(), location.caches.end(),
                                           [&](const Cache& c) { return chest->UniqueId == c.id; });
            EXPECT_TRUE(cache || storyChests.count(chest->UniqueId)) << "a chest with nothing to give";
        }
        for (const Cache& cacheOf : location.caches) {
            SCOPED_TRACE(cacheOf.id);
            const auto found = std::find_if(chests.begin(), chests.end(),
                                            [&](const ChestModel* c) { return c->UniqueId == cacheOf.id; });
            ASSERT_NE(found, chests.end());
            ChestModel* cache = *found;
            EXPECT_TRUE(cache->IsFilledByRandom);
            EXPECT_EQ(cache->HoursToRefill, cacheOf.hoursToRefill);
            // Both ends of the range and a value between them. The roll is passed in, so the
            // outcome does not depend on chance.
            for (float roll : {0.0f, 0.45f, 1.0f}) {
                cache->Refill(roll);
                EXPECT_FALSE(cache->CurrentContent.empty()) << "a refill never leaves it bare, roll " << roll;
                // An id without a template could not be turned into an item when the player takes
                // it.
                for (const SerializedItem& item : cache->CurrentContent)
                    EXPECT_NE(Duskvane::ItemsManager::FindItemTemplate(item.ItemNameInResources), nullptr)
                        << item.ItemNameInResources;
            }
            cache->Refill(0.0f);
            const std::string poorest = SerializedItem::ToStringCollection(cache->CurrentContent);
            cache->Refill(1.0f);
            EXPECT_NE(SerializedItem::ToStringCollection(cache->CurrentContent), poorest)
                << "luck finds a better content";

            // never opened: the first look refills it, and the popup shows the cache's picture
            cache->LastRefillDate.reset();
            cache->OpenChest();
            PickItemsPopup* popup = Popup();
            ASSERT_NE(popup, nullptr);
            ASSERT_NE(popup->icon.Get(), nullptr);
            EXPECT_EQ(popup->icon.Get()->sprite, cache->Icon.Path());
            EXPECT_FALSE(popup->Items().empty());
            EXPECT_LE(popup->Items().size(), popup->cells.size()) << "every item has a cell";
            // Closed without taking anything, so the content stays in the chest for TakeAll below
            // to find.
            popup->Close();
            engine->Step(1.0 / 60);

            auto* clock = Duskvane::GameTimeManager::Instance();
            ASSERT_NE(clock, nullptr);
            // The opening above has just set this date, which was cleared before it. The hours
            // count from this refill, not from the moment the chest is emptied.
            const Duskvane::DateTime filled = *cache->LastRefillDate;
            EXPECT_NE(TakeAll(*cache), "");
            EXPECT_TRUE(cache->CurrentContent.empty()) << "what was taken is gone";

            // For 24 hours this is 86400 - 60 = 86340 seconds after the refill, one minute too
            // early.
            clock->SetGameTimeWithoutNotify(filled.AddSeconds(int64_t(cacheOf.hoursToRefill) * 3600 - 60));
            EXPECT_FALSE(cache->NeedsToRefill());
            // Looking into the empty chest must not restart its hours; if it did, the check at the
            // full time below would fail.
            EXPECT_EQ(TakeAll(*cache), "") << "a minute before its hours it is still empty";

            // Exactly the full time is enough: the limit itself counts as passed.
            clock->SetGameTimeWithoutNotify(filled.AddSeconds(int64_t(cacheOf.hoursToRefill) * 3600));
            EXPECT_TRUE(cache->NeedsToRefill());
            EXPECT_NE(TakeAll(*cache), "") << "its hours passed: it refills when opened";
        }
    }
}

} // namespace
