// Scenes by name: asynchronous loading with monotone progress, the swap that destroys the old
// scene before the new one wakes, reloading, and loads that fail and leave the current scene.
#include "engine/core/Engine.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Templates.h"
#include "tests/engine/assets/TestAssets.h"
#include "tests/engine/assets/TestComponents.h"
#include "tests/engine/platform/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using dv::SceneManager;
using V = std::vector<std::string>;

// Every test starts with TestFrom active, one frame already run and an empty event list, so the
// list holds only what the test itself causes.
class SceneLoadTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Set before the load, because the components record their first events while the scene
        // wakes.
        dvtest::LifecycleProbe::events = &events;
        ASSERT_TRUE(SceneManager::LoadScene("TestFrom"));
        // Runs the Start calls still due after the load, so they are cleared here and do not turn
        // up in a test's own events.
        Frame();
        events.clear();
    }
    void TearDown() override {
        // Members are destroyed in reverse order, so the event list goes before the engine and its
        // scene. The pointer is dropped here, while both still exist.
        dvtest::LifecycleProbe::events = nullptr;
        // The batch size is static and outlives the fixture, so tests that lower it cannot slow
        // the loads of later ones.
        SceneManager::SetObjectsPerFrame(100);
    }
    void Frame() { engine.Step(1.0 / 60); }

    /// Steps until the operation is done (at most `limit` frames), recording its progress after each.
    std::vector<float> RunToCompletion(const dv::SceneLoadOperation& op, int limit = 100) {
        std::vector<float> progress;
        // The limit keeps a load that never finishes from hanging the run; callers check the
        // operation afterwards.
        while (!op.IsDone() && int(progress.size()) < limit) {
            Frame();
            progress.push_back(op.Progress());
        }
        return progress;
    }

    ScopedAssetRoot root{ScopedAssetRoot::Fixtures("assets")};
    dv::Engine engine;
    std::vector<std::string> events;
};

TEST_F(SceneLoadTest, ProgressRisesMonotonicallyOverSeveralFramesAndReachesOneWhenActive) {
    SceneManager::SetObjectsPerFrame(3);
    auto op = SceneManager::LoadSceneAsync("TestTo");
    std::vector<float> progress;
    while (!op->IsDone() && progress.size() < 100) {
        EXPECT_EQ(SceneManager::ActiveSceneName(), "TestFrom"); // the old scene runs while the new one builds
        Frame();
        progress.push_back(op->Progress());
    }
    ASSERT_TRUE(op->Activated());
    EXPECT_TRUE(op->Report().Ok()) << op->Report().ToString();
    // Ten objects in threes make four batches, 3 + 3 + 3 + 1, so a build done in a single frame
    // would fail here.
    EXPECT_GE(progress.size(), 4u); // parse, then 10 objects in batches of 3
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    // Progress must stay below 1 until the very frame in which the new scene becomes active.
    EXPECT_LT(progress[progress.size() - 2], 1.0f);
    EXPECT_EQ(progress.back(), 1.0f);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "TestTo");
    EXPECT_EQ(engine.ActiveScene().Path(), "Scenes/TestTo");
}

TEST_F(SceneLoadTest, TheOldScenesComponentsAreDestroyedInOrderBeforeTheNewOnesWake) {
    auto op = SceneManager::LoadSceneAsync("TestTo");
    RunToCompletion(*op);
    ASSERT_TRUE(op->Activated());
    // The first new Awake splits the list: everything before it must be the old scene's teardown,
    // and nothing of the old scene may be missing there.
    const auto firstNew = std::find(events.begin(), events.end(), "new0.Awake");
    ASSERT_NE(firstNew, events.end());
    // Within one tree, parent and child are both disabled before either is destroyed; only then
    // does the next root, oldB, follow.
    EXPECT_EQ(V(events.begin(), firstNew), (V{"oldA.OnDisable", "oldChild.OnDisable", "oldA.OnDestroy",
                                              "oldChild.OnDestroy", "oldB.OnDisable", "oldB.OnDestroy"}));
    EXPECT_EQ(
        std::count_if(firstNew, events.end(), [](const std::string& e) { return e.ends_with(".Awake"); }), 8);
    EXPECT_EQ(engine.ActiveScene().Find("OldA"), nullptr);
    // Start waits for the next frame, and the last one recorded belongs to the last of the eight
    // probes, new0 to new7.
    Frame();
    EXPECT_EQ(events.back(), "new7.Start");
}

TEST_F(SceneLoadTest, TemplateInstancesInALoadedSceneReferToTheirOwnCopies) {
    ASSERT_TRUE(SceneManager::LoadScene("TestTo"));
    dv::GameObject* squad = engine.ActiveScene().Find("Squad");
    ASSERT_NE(squad, nullptr);
    EXPECT_EQ(squad->GetTransform().Position(), dv::Vector3(0, 0, 10));
    // The reference must lead to the Leader below this squad, not to the one in the template it
    // was copied from.
    EXPECT_EQ(squad->GetComponent<dvtest::TestSquad>()->leader.Get(),
              &squad->GetTransform().Find("Leader")->GetGameObject());
    EXPECT_EQ(
        squad->GetTransform().Find("Leader")->GetGameObject().GetComponent<dvtest::TestSoldier>()->awakeCalls,
        1);
}

TEST_F(SceneLoadTest, AnUnknownSceneFailsAtOnceAndTheCurrentSceneStays) {
    LogCapture log;
    auto op = SceneManager::LoadSceneAsync("l9_moon");
    // Even a load that cannot begin returns an operation, already done and with the reason in its
    // report, so callers need no separate path for it.
    EXPECT_TRUE(op->IsDone());
    EXPECT_FALSE(op->Activated());
    ASSERT_FALSE(op->Report().Ok());
    EXPECT_NE(op->Report().ToString().find("no scene named 'l9_moon'"), std::string::npos);
    // Counted before the synchronous attempt below, which asks for the same missing name.
    EXPECT_EQ(log.Count(dv::LogLevel::Error, "l9_moon"), 1);
    Frame();
    EXPECT_EQ(SceneManager::ActiveSceneName(), "TestFrom");
    // No events at all: the current scene was neither disabled nor woken again.
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(SceneManager::LoadScene("l9_moon"));
    EXPECT_EQ(SceneManager::ActiveSceneName(), "TestFrom");
}

TEST_F(SceneLoadTest, ASceneThatDoesNotParseLeavesTheCurrentSceneRunning) {
    LogCapture log;
    // Replaces the asset root after TestFrom has been loaded, so only the new load looks in the
    // folder of broken files.
    ScopedAssetRoot broken(ScopedAssetRoot::Fixtures("broken"));
    auto op = SceneManager::LoadSceneAsync("BadXml");
    RunToCompletion(*op);
    EXPECT_TRUE(op->IsDone());
    EXPECT_FALSE(op->Activated());
    // A failed load is done without ever reaching 1, so waiting code must ask IsDone and not
    // compare Progress.
    EXPECT_LT(op->Progress(), 1.0f);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "TestFrom");
    EXPECT_NE(engine.ActiveScene().Find("OldA"), nullptr);
}

TEST_F(SceneLoadTest, ReloadingBuildsTheActiveSceneAgainFromItsFile) {
    // The rename marks the live object, which tells a scene rebuilt from its file apart from one
    // that was merely kept.
    engine.ActiveScene().Find("OldA")->SetName("Renamed");
    auto op = SceneManager::ReloadActiveScene();
    RunToCompletion(*op);
    ASSERT_TRUE(op->Activated());
    EXPECT_EQ(SceneManager::ActiveSceneName(), "TestFrom");
    EXPECT_NE(engine.ActiveScene().Find("OldA"), nullptr);
    EXPECT_EQ(engine.ActiveScene().Find("Renamed"), nullptr);
    // One destruction and one waking: the Awake of the first load was cleared in SetUp, so the one
    // counted here comes from the reload.
    EXPECT_EQ(std::count(events.begin(), events.end(), "oldA.OnDestroy"), 1);
    EXPECT_EQ(std::count(events.begin(), events.end(), "oldA.Awake"), 1);
}

TEST_F(SceneLoadTest, ANewRequestSupersedesALoadUnderWay) {
    LogCapture log;
    // With one object per frame, two frames leave the first load unfinished when the second
    // request arrives.
    SceneManager::SetObjectsPerFrame(1);
    auto first = SceneManager::LoadSceneAsync("TestTo");
    Frame();
    Frame();
    auto second = SceneManager::LoadSceneAsync("TestFrom");
    // The first operation ends with the new request itself, before another frame runs, and it
    // never becomes active.
    EXPECT_TRUE(first->IsDone());
    EXPECT_FALSE(first->Activated());
    RunToCompletion(*second);
    EXPECT_TRUE(second->Activated());
    EXPECT_EQ(engine.ActiveScene().Find("New0"), nullptr);
    EXPECT_EQ(log.Count(dv::LogLevel::Warning, "superseded"), 1);
}

TEST(SceneNames, AreTheFilesOfTheScenesFolder) {
    ScopedAssetRoot root(ScopedAssetRoot::Fixtures("assets"));
    // The names come without folder or extension, in the form that LoadScene takes.
    EXPECT_EQ(SceneManager::SceneNames(), (V{"TestFrom", "TestTo"}));
    EXPECT_TRUE(SceneManager::Exists("TestTo"));
    // Names match by exact case, so a wrong spelling is refused instead of depending on the file
    // system.
    EXPECT_FALSE(SceneManager::Exists("testto"));
    EXPECT_FALSE(SceneManager::Exists(""));
}

} // namespace
