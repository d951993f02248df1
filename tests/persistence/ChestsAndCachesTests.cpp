// Chest contents and discovered caches across scenes and saves: each test builds a location with its
// chests and managers, saves, travels to another location built the same way, and loads there.
#include "persistence/ChestsManager.h"
#include "persistence/SavedCachesService.h"

#include "core/GameLayers.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Cursor.h"
#include "engine/physics/Physics.h"
#include "engine/scene/SceneManager.h"
#include "items/ChestModel.h"
#include "persistence/SaveError.h"
#include "story/chapter1/FindingTraderItems.h"
#include "tests/persistence/SampleSaves.h"
#include "tests/services/AnalyticsTestSupport.h"
#include "ui/MessagesBarService.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace Duskvane;
using Duskvane::Level::SavedCachesService;
using DuskvaneTest::Date;

// One chest as a test wants it placed in a scene. The tests fill it by position, as {id, content,
// refill date, position}, so the order of the fields is part of its use. An empty refill date is
// copied to the ChestModel as it is and stands for a chest that was never refilled.
struct ChestSetup {
    std::string id;
    std::vector<SerializedItem> content;
    std::optional<DateTime> refilled;
    dv::Vector3 position;
};

// Each Enter builds a new scene with new managers and points the members below at them. A
// ChestModel or manager pointer taken before a second Enter belongs to the replaced scene, so
// tests look their chests up again after travelling. What passes from one location to the next is
// the SaveDocument alone.
class ChestsAndCaches : public ::testing::Test {
protected:
    // Makes `location` the running scene with these chests, the two registries and the message bar,
    // runs its first frame and loads `save` into the registries as the loader does.
    void Enter(const std::string& location, const std::vector<ChestSetup>& chests, const SaveDocument& save) {
        auto scene = std::make_unique<dv::Scene>(location, false);
        for (const ChestSetup& setup : chests) {
            dv::GameObject* object = scene->CreateGameObject("Chest " + setup.id);
            object->GetTransform().SetPosition(setup.position);
            ChestModel* chest = object->AddComponent<ChestModel>();
            chest->UniqueId = setup.id;
            chest->CurrentContent = setup.content;
            chest->LastRefillDate = setup.refilled;
        }
        dv::GameObject* managers = scene->CreateGameObject("Managers");
        chestsManager = managers->AddComponent<ChestsManager>();
        caches = managers->AddComponent<SavedCachesService>();
        messages = managers->AddComponent<UI::MessagesBarService>();
        // Nothing in this fixture switches the message object off. That it is hidden once Enter
        // returns is checked by the test that opens the same cache twice.
        cacheMessage = scene->CreateGameObject("CacheWasAddedMessage");
        messages->cacheWasAddedMessage = cacheMessage;
        // The engine takes over the scene here. The raw pointers gathered above stay good because
        // only ownership moves, not the objects themselves.
        engine.ReplaceScene(std::move(scene));
        engine.Step(0.02);
        chestsManager->Initialize(save);
        caches->InitializeFromXml(save);
    }

    // What the save writer does with the two registries, through the document's text.
    SaveDocument Save() const {
        // The filled document brings two chests and two caches of its own. The cave test compares
        // the saved caches with a list of exactly one, which holds only if serializing replaces
        // the document's list instead of adding to it.
        SaveDocument d = DuskvaneTest::FilledDocument();
        chestsManager->SerializeChests(d);
        caches->SerializeToXml(d);
        return SaveReader::FromXml(SaveWriter::ToXml(d));
    }

    // Gives null for an id that is not in the running scene, even when a chest of that id is kept
    // as saved elsewhere.
    ChestModel* Chest(const std::string& id) const { return chestsManager->GetChestById(id); }

    // The filled document already has a VillageTraderQuest1 with other items in it, and several
    // tests place a chest of that id. Without clearing, loading would put those items over the
    // authored ones. The other sections stay filled, so world.loc says l1_vilage whichever scene
    // is entered.
    static SaveDocument NoChests() {
        SaveDocument d = DuskvaneTest::FilledDocument();
        d.chests.clear();
        d.savedCaches.clear();
        return d;
    }

    dv::Engine engine;
    ChestsManager* chestsManager = nullptr;
    SavedCachesService* caches = nullptr;
    UI::MessagesBarService* messages = nullptr;
    dv::GameObject* cacheMessage = nullptr;
};

// What a chest holds before any save touches it. Two items, so that untouched (2), emptied (0) and
// added to (3) can be told apart.
const std::vector<SerializedItem> authored = {{"MeleeKnife", 0.9f}, {"bangage", 1.0f}};

TEST_F(ChestsAndCaches, AChestEmptiedInTheForestKeepsItsEmptyContentAndRefillDateThroughASaveInTheVillage) {
    Enter("l2_forest", {{"ForestCache", authored, std::nullopt, {}}}, NoChests());
    ChestModel* chest = Chest("ForestCache");
    ASSERT_NE(chest, nullptr);
    // The chest is changed directly, without telling the manager, so saving has to read the live
    // ChestModel at that moment.
    chest->LastRefillDate = Date(2031, 3, 2, 13, 5, 9);
    chest->CurrentContent.clear();
    const SaveDocument travel = Save();

    // The village has no ForestCache, so here the chest exists only in the manager's list of saved
    // chests, and the next Save must write it out from there.
    Enter("l1_vilage", {{"VillageChest", authored, std::nullopt, {}}}, travel);
    const SaveDocument village = Save();
    // The chest id is the element name and the date is written month first: 2 March 2031 becomes
    // 03/02/2031. The empty content attribute must be present, since it is what tells an emptied
    // chest from one the save knows nothing about.
    EXPECT_NE(SaveWriter::ToXml(village).find("<ForestCache date=\"03/02/2031 13:05:09\" content=\"\"/>"),
              std::string::npos);

    // The chest is authored full again, so a load that skipped it would leave two items and fail
    // the next check.
    Enter("l2_forest", {{"ForestCache", authored, std::nullopt, {}}}, village);
    EXPECT_TRUE(Chest("ForestCache")->CurrentContent.empty());
    EXPECT_EQ(Chest("ForestCache")->LastRefillDate, Date(2031, 3, 2, 13, 5, 9));
}

TEST_F(ChestsAndCaches, LoadingADocumentWithoutChestsLeavesEveryChestAsAuthoredAndNoneSavedElsewhere) {
    SaveDocument elsewhere = NoChests();
    elsewhere.chests = {{"SawmillMechanicQuest", std::nullopt, {{"nouse_case_kit", 1.0f}}}};
    Enter("l1_vilage", {{"VillageTraderQuest1", authored, std::nullopt, {}}}, elsewhere);
    ASSERT_EQ(chestsManager->SerializedChests().size(), 1u);

    // A second load into the same manager. The chest kept from the first document must be dropped,
    // not merged with the new one, or it would leak from one game into another.
    chestsManager->Initialize(NoChests());
    EXPECT_TRUE(chestsManager->SerializedChests().empty());
    EXPECT_EQ(Chest("VillageTraderQuest1")->CurrentContent, authored);
    EXPECT_FALSE(Chest("VillageTraderQuest1")->LastRefillDate.has_value());
}

TEST_F(ChestsAndCaches, AnItemAddedToAChestOfAnotherLocationIsInItAfterTravellingThere) {
    Enter("l1_vilage", {{"VillageTraderQuest1", authored, std::nullopt, {}}}, NoChests());
    EXPECT_FALSE(chestsManager->DoesChestContainItem("SawmillMechanicQuest", "nouse_case_kit"));
    // No chest of this id is in the scene or among the saved ones, so adding makes a new saved
    // entry for it and still reports success.
    EXPECT_TRUE(chestsManager->AddItemToChest("SawmillMechanicQuest", {"nouse_case_kit", 1.0f}));
    EXPECT_TRUE(chestsManager->DoesChestContainItem("SawmillMechanicQuest", "nouse_case_kit"));
    const SaveDocument travel = Save();

    Enter("l4_sawmill", {{"SawmillMechanicQuest", {}, std::nullopt, {}}}, travel);
    EXPECT_EQ(Chest("SawmillMechanicQuest")->CurrentContent,
              (std::vector<SerializedItem>{{"nouse_case_kit", 1.0f}}));
    // Looking at the front entry is enough. Saved chests are written before the scene's own, so
    // the travel document lists SawmillMechanicQuest ahead of VillageTraderQuest1, and had it been
    // kept it would come first.
    EXPECT_TRUE(chestsManager->SerializedChests().empty() ||
                chestsManager->SerializedChests().front().UniqueId != "SawmillMechanicQuest")
        << "a chest of the scene is not also kept as saved elsewhere";
}

TEST_F(ChestsAndCaches, AddingToAChestOfThisSceneAppendsToWhatItHoldsNow) {
    Enter("l1_vilage", {{"VillageTraderQuest1", authored, std::nullopt, {}}}, NoChests());
    EXPECT_TRUE(chestsManager->AddItemToChest("VillageTraderQuest1", {"nouse_music_quest", 1.0f}));
    ASSERT_EQ(Chest("VillageTraderQuest1")->CurrentContent.size(), 3u);
    EXPECT_EQ(Chest("VillageTraderQuest1")->CurrentContent.back().ItemNameInResources, "nouse_music_quest");
    EXPECT_TRUE(chestsManager->SerializedChests().empty());
}

TEST_F(ChestsAndCaches, ChestsAreFoundByTheirExactIdInTheSceneThenAmongTheSavedOnes) {
    SaveDocument save = NoChests();
    save.chests = {{"CaveStash", std::nullopt, {{"AmmoPistol", 1.0f}}}};
    Enter("l1_vilage", {{"VillageTraderQuest1", authored, std::nullopt, {}}}, save);
    struct Case {
        const char* chest;
        const char* item;
        bool contains;
    };
    // The item is looked for only in the chest named: AmmoPistol is in CaveStash, so asking
    // VillageTraderQuest1 for it gives false. Ids are case-sensitive, and an unknown id gives
    // false rather than an error.
    const Case cases[] = {
        {"VillageTraderQuest1", "MeleeKnife", true},
        {"VillageTraderQuest1", "AmmoPistol", false},
        {"CaveStash", "AmmoPistol", true},
        {"CaveStash", "MeleeKnife", false},
        {"villagetraderquest1", "MeleeKnife", false},
        {"Nowhere", "MeleeKnife", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(chestsManager->DoesChestContainItem(c.chest, c.item), c.contains)
            << c.chest << " " << c.item;
    EXPECT_NE(chestsManager->GetChestById("VillageTraderQuest1"), nullptr);
    EXPECT_EQ(chestsManager->GetChestById("VILLAGETRADERQUEST1"), nullptr);
    EXPECT_EQ(chestsManager->GetChestById("CaveStash"), nullptr) << "only chests of this scene";
}

TEST_F(ChestsAndCaches, SavedChestsAreWrittenFirstThenThisScenesInSceneOrder) {
    SaveDocument save = NoChests();
    // The ids are out of alphabetical order in both groups, so sorting anywhere on the way would
    // show: sorted, they would read Alpha, First, Second, Zeta.
    save.chests = {{"Zeta", std::nullopt, {}}, {"Alpha", std::nullopt, {}}};
    Enter("l1_vilage", {{"Second", {}, std::nullopt, {}}, {"First", {}, std::nullopt, {}}}, save);
    SaveDocument d;
    const std::vector<ChestContent>& chests = chestsManager->SerializeChests(d);
    std::vector<std::string> ids;
    for (const ChestContent& c : chests)
        ids.push_back(c.UniqueId);
    EXPECT_EQ(ids, (std::vector<std::string>{"Zeta", "Alpha", "Second", "First"}));
    // The returned reference is the document's own list, not a copy, so it is good only as long as
    // the document lives.
    EXPECT_EQ(&chests, &d.chests);
}

TEST_F(ChestsAndCaches, AChestIdThatCannotBeAnElementNameIsRefusedRatherThanBreakingTheSave) {
    DuskvaneTest::LogCapture log;
    Enter("l1_vilage", {{"Bad chest", authored, std::nullopt, {}}}, NoChests());
    // A space cannot be part of an XML element name. The id is turned away when the item is added,
    // so nothing is kept that would make a later save fail.
    EXPECT_FALSE(chestsManager->AddItemToChest("cave chest 2", {"bangage", 1.0f}));
    EXPECT_TRUE(chestsManager->SerializedChests().empty());
    EXPECT_TRUE(log.Contains(dv::LogLevel::Error, "the chest id \"cave chest 2\" cannot be saved"));

    SaveDocument d = DuskvaneTest::FilledDocument();
    // A chest placed in the scene with a bad id never goes through AddItemToChest. Serializing
    // lets it pass, and the writer is the one to throw, which is why this call stands outside the
    // try.
    chestsManager->SerializeChests(d);
    try {
        SaveWriter::ToXml(d);
        ADD_FAILURE() << "a chest named \"Bad chest\" was written";
    } catch (const SaveError& e) {
        EXPECT_EQ(e.Why(), SaveError::Failure::InvalidName);
        EXPECT_NE(std::string(e.what()).find("chest id \"Bad chest\""), std::string::npos) << e.what();
    }
}

TEST_F(ChestsAndCaches, OpeningTheSameCacheTwiceRecordsItOnceAndShowsTheMessageOnce) {
    Enter("l5_cave", {{"CaveStash", {}, std::nullopt, {}}}, NoChests());
    EXPECT_FALSE(cacheMessage->ActiveSelf()) << "hidden when the scene starts";
    // Only the chest id is passed. The location recorded is that of the running scene, l5_cave,
    // not the l1_vilage named in the loaded document.
    caches->AddChestToSaved("CaveStash");
    EXPECT_TRUE(cacheMessage->ActiveSelf());
    // Hidden by hand, so that a second showing could be seen.
    cacheMessage->SetActive(false);
    caches->AddChestToSaved("CaveStash");
    EXPECT_FALSE(cacheMessage->ActiveSelf());
    EXPECT_EQ(caches->CurrentSavedDatas(), (std::vector<Level::SavedCacheData>{{"l5_cave", "CaveStash"}}));
}

TEST_F(ChestsAndCaches, TheCacheMessageStaysFiveSecondsOfGameTimeFromTheLastCache) {
    Enter("l5_cave", {}, NoChests());
    caches->AddChestToSaved("First");
    // 15 steps of 0.2 are 3 seconds. The 20 after the second cache make 4 more: 7 since the first,
    // past its five, but only 4 since the second, so the message is still up. The last 10 bring
    // the second to 6 seconds and the message goes.
    for (int i = 0; i < 15; ++i)
        engine.Step(0.2);
    caches->AddChestToSaved("Second");
    for (int i = 0; i < 20; ++i)
        engine.Step(0.2);
    EXPECT_TRUE(cacheMessage->ActiveSelf()) << "the second cache started the time again";
    for (int i = 0; i < 10; ++i)
        engine.Step(0.2);
    EXPECT_FALSE(cacheMessage->ActiveSelf());
}

TEST_F(ChestsAndCaches, ACacheFoundInTheCaveIsNotOnTheVillageMapButIsOnTheCaveMap) {
    // Only CaveStash is opened below. CaveCrate is there to show that a chest nobody has found
    // stays off the map.
    const std::vector<ChestSetup> cave = {{"CaveStash", {}, std::nullopt, {4.0f, -2.0f, 9.5f}},
                                          {"CaveCrate", {}, std::nullopt, {1.0f, 0.0f, 1.0f}}};
    Enter("l5_cave", cave, NoChests());
    caches->AddChestToSaved("CaveStash");
    const SaveDocument travel = Save();
    ASSERT_EQ(travel.savedCaches, (std::vector<Level::SavedCacheData>{{"l5_cave", "CaveStash"}}));

    Enter("l1_vilage", {{"CaveStash", {}, std::nullopt, {7.0f, 0.0f, 7.0f}}}, travel);
    EXPECT_TRUE(caches->GetSavedCachesForCurrentLevel().empty()) << "same id, other location";
    caches->AddChestToSaved("CaveStash");
    // Repeats are told by id alone, whatever the location. Two locations sharing a chest id could
    // therefore have only one of the two recorded.
    EXPECT_EQ(caches->CurrentSavedDatas().size(), 1u) << "an id already recorded is not recorded again";

    // Save() runs before the body of Enter, so it still reads the managers of the village scene
    // that Enter then replaces.
    Enter("l5_cave", cave, Save());
    const std::map<std::string, dv::Vector2> map = caches->GetSavedCachesForCurrentLevel();
    ASSERT_EQ(map.size(), 1u);
    EXPECT_EQ(map.at("CaveStash").x, 4.0f);
    EXPECT_EQ(map.at("CaveStash").y, 9.5f) << "the map gives x and z";
}

// A location opened by name, as a tester opens one, has never had a save loaded into its registry.
TEST(ChestsWithoutASave, EveryChestOfTheVillageIsFoundByItsIdAndTakesWhatTheStoryPutsIntoIt) {
    // Layers, physics settings and time scale are shared by the whole process, so they are set
    // before the scene loads rather than taken as an earlier test left them.
    GameLayers::Install();
    dv::Physics::ResetSettings();
    dv::Time::SetTimeScale(1);
    dv::Engine engine;
    ASSERT_TRUE(dv::SceneManager::LoadScene("l1_vilage"));
    for (int i = 0; i < 3; ++i)
        engine.Step(1.0 / 60);
    ChestsManager* registry = ChestsManager::Instance();
    ASSERT_NE(registry, nullptr);
    const std::vector<ChestModel*> chests = engine.ActiveScene().FindObjectsOfType<ChestModel>();
    ASSERT_FALSE(chests.empty());
    // Comparing pointers also catches two chests with the same id: the lookup returns one of them,
    // and the check fails for the other.
    for (ChestModel* chest : chests)
        EXPECT_EQ(registry->GetChestById(chest->UniqueId), chest) << chest->UniqueId;

    // The trader's errand puts his photo back into its chest here, not into one kept for elsewhere.
    const auto& [photo, photoChest] = FindingTraderItems::QuestItems[0];
    FindingTraderItems::ReturnQuestItemsToChests();
    ChestModel* chest = registry->GetChestById(photoChest);
    ASSERT_NE(chest, nullptr);
    // The whole content is compared, so the photo has to be the only thing in the chest.
    EXPECT_EQ(chest->CurrentContent, (std::vector<SerializedItem>{{photo, 1.0f}}));
    EXPECT_TRUE(registry->SerializedChests().empty());
    SaveDocument saved;
    registry->SerializeChests(saved);
    EXPECT_EQ(saved.chests.size(), chests.size()) << "a save holds every chest of the scene";
    dv::Cursor::Reset();
}

} // namespace
