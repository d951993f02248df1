/*
 * Drives the story manager through phase changes and checks what each change leaves behind: the
 * current phase, the behaviours switched on, the log lines, the analytics events and the change
 * notifications. The fixture tests call Build with a map from names to handle fields, which fills
 * a scene offline, binds the fields and hands the scene to the engine; a later SetCurrentPhase is
 * the action under test. The analytics helper is static, so the fixture resets it around each
 * test. The last two tests do without the fixture: one checks phase names, the other loads a scene
 * from XML.
 */
#include "story/StoryManager.h"

#include "engine/core/Engine.h"
#include "engine/scene/SceneManager.h"
#include "items/ItemsManager.h"
#include "player/PlayerStats.h"
#include "services/AnalyticsEventsHelper.h"
#include "tests/engine/assets/TestAssets.h"
#include "tests/engine/platform/TempDir.h"
#include "tests/services/AnalyticsTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using Duskvane::AnalyticsEventsHelper;
using Duskvane::StoryManager;
using Phase = Duskvane::StoryManager::StoryPhase;
using DuskvaneTest::LogCapture;
using DuskvaneTest::RecordingAnalyticsService;

namespace {

using Ref = dv::Handle<dv::GameObject> StoryManager::*;

// Counts how often a behaviour was switched on, to tell "still on" from "restarted".
class EnableCounter : public dv::Component {
public:
    // The count lets a test see a second activation that the active flag alone would hide; being
    // switched on while already on is expected to leave it at 1.
    void OnEnable() override { ++enables; }
    int enables = 0;
};

// A location scene as the scene file would give it: the player, the story manager and the phase
// behaviours of this location (active as authored), built offline and then made live.
class StoryScene : public ::testing::Test {
protected:
    void SetUp() override {
        // The helper is reached through static calls, so whatever an earlier test left in it is
        // cleared before this fixture's recorder goes in.
        AnalyticsEventsHelper::ResetForTests();
        AnalyticsEventsHelper::InitializeWith(DuskvaneTest::FinishedCheck(analytics));
    }
    void TearDown() override { AnalyticsEventsHelper::ResetForTests(); }

    // Each map entry becomes a game object whose name is the key and whose handle is stored in the
    // StoryManager field the member pointer selects. Fields without an entry stay empty, which a
    // test can use on purpose. With withPlayer false the scene has neither PlayerStats nor
    // ItemsManager.
    void Build(const std::map<std::string, Ref>& behaviours, bool withPlayer = true) {
        auto scene = std::make_unique<dv::Scene>("l2_forest", false);
        if (withPlayer) {
            dv::GameObject* player = scene->CreateGameObject("player");
            stats = player->AddComponent<Duskvane::PlayerStats>();
            player->AddComponent<Duskvane::ItemsManager>();
        }
        story = scene->CreateGameObject("StoryManager")->AddComponent<StoryManager>();
        for (auto& [name, ref] : behaviours) {
            dv::GameObject* object = scene->CreateGameObject(name);
            counters[name] = object->AddComponent<EnableCounter>();
            objects[name] = object;
            story->*ref = object;
        }
        changes = 0;
        story->ChangedPhaseEvent.Add([this] { ++changes; });
        // Ownership moves to the engine here; the raw pointers kept in the fixture are good for as
        // long as this scene and its objects live.
        engine.ReplaceScene(std::move(scene));
    }

    // Reads the map in key order, so the result is alphabetical and expected lists must be written
    // that way. Each stored pointer is dereferenced, so a test that destroys an object has to take
    // it out of the map before calling this.
    std::vector<std::string> ActiveBehaviours() const {
        std::vector<std::string> on;
        for (auto& [name, object] : objects)
            if (object->ActiveSelf()) on.push_back(name);
        return on;
    }

    dv::Engine engine;
    std::shared_ptr<RecordingAnalyticsService> analytics = std::make_shared<RecordingAnalyticsService>();
    StoryManager* story = nullptr;
    Duskvane::PlayerStats* stats = nullptr;
    std::map<std::string, dv::GameObject*> objects;
    std::map<std::string, EnableCounter*> counters;
    int changes = 0;
};

using Names = std::vector<std::string>;

const std::map<std::string, Ref> forestAndCamp = {
    {"startGameBarrier", &StoryManager::startGameBarrier},
    {"pickMedAndPipe", &StoryManager::pickMedAndPipe},
    {"afterWolfInForestDead", &StoryManager::afterWolfInForestDead},
    {"spawnMonsterInForest", &StoryManager::spawnMonsterInForest},
    {"vilageBaseBlackout", &StoryManager::vilageBaseBlackout},
    {"killMonstersInForest", &StoryManager::killMonstersInForest},
    {"spawnGroupFromForestAfterVilage", &StoryManager::spawnGroupFromForestAfterVilage},
};

TEST_F(StoryScene, ANewGameStartsInPhaseZeroWithOnlyTheWakeUpBehaviourOn) {
    Build(forestAndCamp);
    EXPECT_EQ(StoryManager::Instance(), story);
    EXPECT_EQ(story->CurrentPhase(), Phase::StartGame);
    EXPECT_EQ(ActiveBehaviours(), Names{}) << "every behaviour is off once the scene is live";

    LogCapture log;
    story->SetCurrentPhase(Phase::StartGame); // what the new-game template's loader does
    EXPECT_EQ(ActiveBehaviours(), Names{"pickMedAndPipe"});
    EXPECT_EQ(log.Lines(dv::LogLevel::Info), Names{"Phase check: StartGame"});
    EXPECT_EQ(analytics->EventNames(), Names{"SE_StartGame"});
    // One notification although the phase was StartGame already: setting the same value still
    // counts as a change.
    EXPECT_EQ(changes, 1);
}

TEST_F(StoryScene, PhaseOneEndsInPhaseTwoWithThreeBehavioursTheBarrierAndTwoStoryEvents) {
    Build(forestAndCamp);
    LogCapture log;
    // Setting EnemySpawn does not stay there: the call moves on to BetweenForestAndCamp before it
    // returns, so a single call yields two log lines, two events and two notifications.
    story->SetCurrentPhase(Phase::EnemySpawn);

    EXPECT_EQ(story->CurrentPhase(), Phase::BetweenForestAndCamp);
    EXPECT_EQ(ActiveBehaviours(), (Names{"afterWolfInForestDead", "spawnMonsterInForest", "startGameBarrier",
                                         "vilageBaseBlackout"}));
    EXPECT_EQ(counters["afterWolfInForestDead"]->enables, 1) << "switched on twice, started once";
    EXPECT_EQ(log.Lines(dv::LogLevel::Info),
              (Names{"Phase check: EnemySpawn", "Phase check: BetweenForestAndCamp"}));
    // The log names both phases in order, but both events carry the name of the phase reached.
    EXPECT_EQ(analytics->EventNames(), (Names{"SE_BetweenForestAndCamp", "SE_BetweenForestAndCamp"}));
    EXPECT_EQ(changes, 2);
}

TEST_F(StoryScene, Phase15SwitchesTheForestFightOffThoughItBelongsToAnotherPhase) {
    Build(forestAndCamp);
    story->SetCurrentPhase(Phase::KillMonstersInForest);
    EXPECT_EQ(ActiveBehaviours(), Names{"killMonstersInForest"});

    // killMonstersInForest is on from the call before; this phase has to switch it off as well as
    // switching on its own behaviour.
    story->SetCurrentPhase(Phase::SpawnGroupFromForestAfterVilage);
    EXPECT_EQ(ActiveBehaviours(), Names{"spawnGroupFromForestAfterVilage"});
    EXPECT_EQ(story->CurrentPhase(), Phase::SpawnGroupFromForestAfterVilage);
}

// Leaving a phase does not clear its behaviour by itself. pickMedAndPipe comes on with StartGame,
// and KillMonstersInForest does not switch it off, so both are on at the end.
TEST_F(StoryScene, ABehaviourThatNoRowSwitchesOffStaysOnAfterItsPhase) {
    Build(forestAndCamp);
    story->SetCurrentPhase(Phase::StartGame);
    story->SetCurrentPhase(Phase::KillMonstersInForest);
    EXPECT_EQ(ActiveBehaviours(), (Names{"killMonstersInForest", "pickMedAndPipe"}));
}

// Jumps straight to the phase, with no earlier one set first; the six other bound cave behaviours
// must stay off.
TEST_F(StoryScene, LoadingPhase30InTheCaveSwitchesOnOnlyThatPhasesBehaviour) {
    Build({{"caveJail", &StoryManager::caveJail},
           {"blockPlayerInCave", &StoryManager::blockPlayerInCave},
           {"closingEnterToCave1", &StoryManager::closingEnterToCave1},
           {"closingEnterToCave3", &StoryManager::closingEnterToCave3},
           {"afterClosingEntersToCave", &StoryManager::afterClosingEntersToCave},
           {"killEnemiesInCave", &StoryManager::killEnemiesInCave},
           {"afterFightInCave", &StoryManager::afterFightInCave}});
    story->SetCurrentPhase(Phase::KillEnemiesInCave);
    EXPECT_EQ(ActiveBehaviours(), Names{"killEnemiesInCave"});
}

class OutOfRangePhase : public StoryScene, public ::testing::WithParamInterface<int> {};

TEST_P(OutOfRangePhase, IsLoggedAndReportedWithItsNumberAndChangesNothingElse) {
    Build(forestAndCamp);
    story->SetCurrentPhase(Phase::KillMonstersInForest);
    analytics->events.clear();
    const Names before = ActiveBehaviours();

    LogCapture log;
    // The cast keeps the raw number. With 56 the log reads "Phase check: 56" and the event is
    // "SE_56", while the phase and the active behaviours stay as they were.
    const Phase value = Phase(GetParam());
    story->SetCurrentPhase(value);

    const std::string number = std::to_string(GetParam());
    EXPECT_EQ(log.Lines(dv::LogLevel::Info), Names{"Phase check: " + number});
    EXPECT_EQ(analytics->EventNames(), Names{"SE_" + number});
    EXPECT_EQ(story->CurrentPhase(), Phase::KillMonstersInForest);
    EXPECT_EQ(ActiveBehaviours(), before);
}

// One value on either side of the enumeration; the test body runs once for each.
INSTANTIATE_TEST_SUITE_P(StoryScene, OutOfRangePhase, ::testing::Values(56, -1));

TEST_F(StoryScene, SettingTheCurrentPhaseAgainResendsTheEventAndRaisesTheChangeAgain) {
    Build(forestAndCamp);
    story->SetCurrentPhase(Phase::KillMonstersInForest);
    story->SetCurrentPhase(Phase::KillMonstersInForest);
    EXPECT_EQ(analytics->EventNames(), (Names{"SE_KillMonstersInForest", "SE_KillMonstersInForest"}));
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(counters["killMonstersInForest"]->enables, 1) << "a behaviour still on is not restarted";
}

TEST_F(StoryScene, TheStoryEventCarriesThePlayersAttributesAndItems) {
    Build(forestAndCamp);
    stats->SetMoney(120);
    stats->Accuracy = 7;
    stats->SetInterval(3);
    stats->SetLuck(4);
    story->SetCurrentPhase(Phase::KillMonstersInForest);

    ASSERT_EQ(analytics->events.size(), 1u);
    const auto& event = analytics->events[0];
    EXPECT_EQ(event.Integer("m"), 120);
    EXPECT_EQ(event.Integer("acc"), 7);
    EXPECT_EQ(event.Integer("ag"), 3) << "the interval attribute goes where the event says agility";
    EXPECT_EQ(event.Integer("l"), 4);
    EXPECT_EQ(event.Text("inv"), "");
}

TEST_F(StoryScene, AThrowingChangeListenerIsReportedAndThePhaseStillChanges) {
    Build(forestAndCamp);
    // This listener comes after the fixture's counter. Its exception must not escape
    // SetCurrentPhase; it ends up in the error log and in the analytics exceptions, there prefixed
    // with its type name.
    story->ChangedPhaseEvent.Add([] { throw std::runtime_error("listener broke"); });
    LogCapture log;
    EXPECT_NO_THROW(story->SetCurrentPhase(Phase::KillMonstersInForest));
    EXPECT_EQ(story->CurrentPhase(), Phase::KillMonstersInForest);
    EXPECT_EQ(ActiveBehaviours(), Names{"killMonstersInForest"});
    EXPECT_TRUE(log.Contains(dv::LogLevel::Error, "listener broke"));
    EXPECT_EQ(analytics->exceptions, Names{"std::runtime_error: listener broke"});
}

TEST_F(StoryScene, WithoutThePlayerThePhaseStillChangesAndTheMissingEventIsLogged) {
    // The story event needs the player's stats, so without them it is dropped with a warning,
    // while the behaviours and the notification go ahead.
    Build(forestAndCamp, /*withPlayer=*/false);
    LogCapture log;
    story->SetCurrentPhase(Phase::KillMonstersInForest);
    EXPECT_EQ(ActiveBehaviours(), Names{"killMonstersInForest"});
    EXPECT_TRUE(analytics->events.empty());
    EXPECT_TRUE(log.Contains(dv::LogLevel::Warning, "PlayerStats"));
    EXPECT_EQ(changes, 1);
}

TEST_F(StoryScene, EmptyReferencesAndDestroyedBehavioursAreSkipped) {
    Build({{"killMonstersInForest", &StoryManager::killMonstersInForest}});
    dv::GameObject::DestroyImmediate(objects["killMonstersInForest"]);
    objects.clear();
    EXPECT_NO_THROW(
        story->SetCurrentPhase(Phase::SpawnGroupFromForestAfterVilage)); // on: empty, off: destroyed
    EXPECT_EQ(story->CurrentPhase(), Phase::SpawnGroupFromForestAfterVilage);
}

// Code below the story (spawn zones, exits, the gramophone) reads the phase through core.
TEST_F(StoryScene, CodeBelowTheStoryReadsThePhaseAndHearsItChangeUntilTheSceneGoes) {
    EXPECT_EQ(Duskvane::StoryProgress::CurrentPhase(), std::nullopt) << "no scene, no story";
    Build(forestAndCamp);
    int heard = 0;
    // The event is reached through a static call and the lambda refers to a local, so the token is
    // kept to remove the listener before the test ends.
    const dv::EventToken token = Duskvane::StoryProgress::OnPhaseChanged().Add([&heard] { ++heard; });
    story->SetCurrentPhase(Phase::Planting);
    EXPECT_EQ(Duskvane::StoryProgress::CurrentPhase(), Phase::Planting);
    EXPECT_EQ(heard, 1);

    engine.ReplaceScene(std::make_unique<dv::Scene>("l3_village", false));
    EXPECT_EQ(Duskvane::StoryProgress::CurrentPhase(), std::nullopt)
        << "the old scene's story answers no more";
    Duskvane::StoryProgress::OnPhaseChanged().Remove(token);
}

TEST(StoryPhase, NamesFollowTheEnumerationAndOutOfRangeValuesReadAsNumbers) {
    EXPECT_EQ(StoryManager::PhaseName(Phase::StartGame), "StartGame");
    EXPECT_EQ(StoryManager::PhaseName(Phase::SpeakWithCommendantAfterKillMonsters),
              "SpeakWithCommendantAfterKillMonsters");
    EXPECT_EQ(StoryManager::PhaseName(Phase::LastSpeakWithSwampLeader), "LastSpeakWithSwampLeader");
    EXPECT_EQ(StoryManager::PhaseName(Phase(56)), "56");
    EXPECT_EQ(StoryManager::PhaseName(Phase(-1)), "-1");
    static_assert(sizeof(Phase) == 4);
}

} // namespace

namespace {

// The behaviour references come from the scene file by their field names.
TEST(StoryManagerSceneData, AScenesBehaviourReferencesAreReadByTheirFieldNames) {
    TempDir assets;
    std::filesystem::create_directories(assets / "Scenes");
    // The tags are field names and the refs are ids, not object names: caveJail leads to the
    // object named CaveSpawn. The Story object comes first, so its refs point at objects further
    // down the file. The temporary stream closes at the end of this statement, so the text is
    // written out before the scene is loaded.
    std::ofstream(assets / "Scenes" / "l5_cave.xml") << R"(<?xml version="1.0" encoding="utf-8"?>
<scene>
  <object name="Story">
    <component type="StoryManager">
      <caveJail ref="jail"/>
      <afterClosingEntersToCave ref="closed"/>
      <killEnemiesInCave ref="fight"/>
      <startGameBarrier ref="barrier"/>
    </component>
  </object>
  <object name="CaveSpawn" id="jail"/>
  <object name="AfterClosingEntersToCave" id="closed"/>
  <object name="KillEnemiesInCave" id="fight"/>
  <object name="Barrier" id="barrier"/>
</scene>)";
    ScopedAssetRoot root(assets.path);
    dv::Engine engine;
    AnalyticsEventsHelper::ResetForTests();
    LogCapture log;
    ASSERT_TRUE(dv::SceneManager::LoadScene("l5_cave"));
    // front() is evaluated only if the check fails, when the list has at least one line.
    EXPECT_TRUE(log.Lines(dv::LogLevel::Error).empty()) << log.Lines(dv::LogLevel::Error).front();

    StoryManager* story = StoryManager::Instance();
    ASSERT_NE(story, nullptr);
    dv::Scene& scene = engine.ActiveScene();
    // Searches the root objects by name. A missing name is reported as a failure of its own, since
    // the false returned would satisfy the checks that expect an object to be off.
    auto active = [&](const char* name) {
        for (dv::Transform* root : scene.Roots())
            if (root->GetGameObject().Name() == name) return root->GetGameObject().ActiveSelf();
        ADD_FAILURE() << name << " not in the scene";
        return false;
    };
    for (const char* name : {"CaveSpawn", "AfterClosingEntersToCave", "KillEnemiesInCave", "Barrier"})
        EXPECT_FALSE(active(name)) << name << " is off once the scene is live";

    story->SetCurrentPhase(Phase::AfterClosingEntersToCave);
    story->SetCurrentPhase(Phase::KillEnemiesInCave);
    EXPECT_TRUE(active("KillEnemiesInCave"));
    EXPECT_FALSE(active("AfterClosingEntersToCave"));
    EXPECT_FALSE(active("CaveSpawn"));
}

} // namespace
