// Travelling between locations: exits, jump points, the fog wall, the gate and the loading overlay.
#include "characters/NPCSpawner.h"
#include "characters/PeopleController.h"
#include "core/GameManager.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/platform/Paths.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "persistence/LoadGameManager.h"
#include "persistence/SaveFiles.h"
#include "persistence/SaveGameManager.h"
#include "story/CampGateScripts.h"
#include "story/StoryManager.h"
#include "tests/engine/platform/TempDir.h"
#include "tests/services/AnalyticsTestSupport.h"
#include "text/HelpText.h"
#include "ui/GameUIManager.h"
#include "ui/GraduallyTextWritten.h"
#include "world/BarrierFog.h"
#include "world/BoundaryMessage.h"
#include "world/GateManager.h"
#include "world/GateTrigger.h"
#include "world/JumpPoints.h"
#include "world/JumpToLevel.h"
#include "world/LoadLevelProgress.h"

#include <gtest/gtest.h>

using namespace Duskvane;
using Phase = StoryManager::StoryPhase;

namespace {

// A location with its managers, the player's root on layer 10 with the game manager under it,
// and the interface's travel confirmation and not-available popup.
class Location : public ::testing::Test {
protected:
    void SetUp() override {
        // Saves go to a temporary folder, so a test sees only the files it wrote itself.
        dv::Paths::SetDataDirOverride(dir.path);
        dv::Scene& scene = engine.ActiveScene();
        story = scene.CreateGameObject("Story")->AddComponent<StoryManager>();
        auto* travel = scene.CreateGameObject("Travel");
        loader = travel->AddComponent<LoadGameManager>();
        saver = travel->AddComponent<SaveGameManager>();
        player = scene.CreateGameObject("PlayerRig");
        // The layer is what tells the player from a stranger at an exit, as the test with the wolf
        // shows.
        player->SetLayer(10);
        player->SetTag("Player");
        body = player->AddComponent<dv::BoxCollider>();
        scene.CreateGameObject("GameManager", &player->GetTransform())->AddComponent<GameManager>();
        ui = scene.CreateGameObject("UI")->AddComponent<GameUIManager>();
        confirmation = scene.CreateGameObject("AcceptJumpToLevel");
        confirmation->SetActive(false);
        for (const char* child : {"Caption", "BtnOk", "BtnCancel"})
            scene.CreateGameObject(child, &confirmation->GetTransform());
        ui->acceptJumpToLevel = confirmation;
        notAviable = scene.CreateGameObject("NotAviable");
        notAviable->SetActive(false);
        ui->notAviableLocationPopup = notAviable;
        // One frame lets the new components start before a test uses them.
        engine.Step(0.02);
    }
    // These values are static and outlive the fixture's engine. An exit that asks leaves the game
    // frozen, and a leftover save path or loaded flag would make the next test begin in the middle
    // of a load.
    void TearDown() override {
        dv::Paths::SetDataDirOverride({});
        dv::Time::SetTimeScale(1);
        LoadGameManager::SaveGamePath.clear();
        LoadGameManager::SceneLoaded = false;
    }
    // Builds an exit without a collider of its own; the tests call OnTriggerEnter directly with
    // the body that is meant to have walked in, so no physics step is needed.
    JumpToLevel* Exit(const std::string& target, int point, std::vector<int> excluded) {
        auto* exit = engine.ActiveScene().CreateGameObject("Exit")->AddComponent<JumpToLevel>();
        exit->jumpingLocationName = target;
        exit->jumpPointIndex = point;
        exit->excludedPhases = std::move(excluded);
        return exit;
    }
    std::filesystem::path Autosave() const { return SaveFiles::PathFor(SaveFiles::LocationSaveFileName); }

    DuskvaneTest::LogCapture log;
    // Declared before the engine, so it is destroyed after it and the folder is still there while
    // the scene is torn down.
    TempDir dir;
    dv::Engine engine;
    StoryManager* story = nullptr;
    LoadGameManager* loader = nullptr;
    SaveGameManager* saver = nullptr;
    dv::GameObject* player = nullptr;
    dv::BoxCollider* body = nullptr;
    GameUIManager* ui = nullptr;
    dv::GameObject* confirmation = nullptr;
    dv::GameObject* notAviable = nullptr;
};

TEST_F(Location, AnExitInAnExcludedPhaseSaysSoAndNeverAsksNorSaves) {
    story->SetCurrentPhase(Phase(4));
    JumpToLevel* exit = Exit("l2_forest", 0, {3, 4});
    exit->OnTriggerEnter(*body);
    EXPECT_TRUE(notAviable->ActiveSelf());
    EXPECT_FALSE(confirmation->ActiveSelf());
    // The autosave belongs to travelling, so a refused exit must not leave one behind.
    EXPECT_FALSE(std::filesystem::exists(Autosave()));
}

TEST_F(Location, AnOpenExitAsksAndFreezesAndOnlyThePlayersLayerCounts) {
    // Phase 5 is just outside the excluded list of 3 and 4, so this exit is open.
    story->SetCurrentPhase(Phase(5));
    JumpToLevel* exit = Exit("l2_forest", 0, {3, 4});
    auto* stranger = engine.ActiveScene().CreateGameObject("Wolf")->AddComponent<dv::BoxCollider>();
    // The stranger goes first: had he opened the confirmation, the check after him would fail
    // before the player could hide the mistake.
    exit->OnTriggerEnter(*stranger);
    EXPECT_FALSE(confirmation->ActiveSelf());
    exit->OnTriggerEnter(*body);
    EXPECT_TRUE(confirmation->ActiveSelf());
    EXPECT_TRUE(GameManager::FreezeGame());
    EXPECT_FALSE(notAviable->ActiveSelf());
}

TEST_F(Location, TravellingWritesALocationSaveForTheTargetAndItsJumpPoint) {
    story->SetCurrentPhase(Phase(13));
    player->GetTransform().SetPosition({10, 2, 30});
    ASSERT_TRUE(saver->SaveGame("l2_forest", 0));
    SaveDocument save = SaveFiles::Read(Autosave());
    EXPECT_EQ(save.world.loc, "l2_forest");
    ASSERT_TRUE(save.jumpPoint);
    EXPECT_EQ(*save.jumpPoint, 0);
    EXPECT_EQ(save.story.currentPhase, 13);
    // The save keeps the place where the player stood when leaving. The jump point is stored only
    // as an index, and its position is looked up when the save is restored.
    EXPECT_EQ(save.params.pos, dv::Vector3(10, 2, 30));
}

TEST_F(Location, RestoringPutsThePlayerAtTheJumpPointAndABadIndexLeavesTheSavedPlace) {
    auto* points = engine.ActiveScene().CreateGameObject("JumpPoints")->AddComponent<JumpPoints>();
    auto* p0 = engine.ActiveScene().CreateGameObject("Point0");
    p0->GetTransform().SetPosition({100, 3, 200});
    points->Points = {&p0->GetTransform()};
    player->GetTransform().SetPosition({5, 1, 5});
    struct Case {
        int jumpPoint;
        dv::Vector3 expected;
    };
    // With one point in the list only index 0 is valid. Index 1 is one past the end and -1 is
    // below the start, and in both cases the saved position (5, 1, 5) must stand.
    for (const Case& c : {Case{0, {100, 3, 200}}, Case{1, {5, 1, 5}}, Case{-1, {5, 1, 5}}}) {
        ASSERT_TRUE(saver->SaveGame("l2_forest", c.jumpPoint));
        // Moved to a place that is neither the saved one nor the jump point, so that a load which
        // leaves the player alone cannot pass.
        player->GetTransform().SetPosition({-7, -7, -7});
        ASSERT_TRUE(loader->LoadGameParams(Autosave().string(), nullptr));
        const dv::Vector3 at = player->GetTransform().Position();
        EXPECT_NEAR((at - c.expected).Magnitude(), 0, 1e-4) << "jump point " << c.jumpPoint;
        // The next case saves from here, so the player must be back at the position that its
        // expected value names.
        player->GetTransform().SetPosition({5, 1, 5});
    }
}

TEST_F(Location, ASaveNamingALocationWithoutASceneKeepsTheCurrentOneAndResetsTheLoad) {
    // Saving does not check that the target has a scene; the name is refused only when the save is
    // loaded.
    ASSERT_TRUE(saver->SaveGame("l9_nowhere", 0));
    EXPECT_FALSE(loader->LoadGame(Autosave().string()));
    EXPECT_FALSE(LoadGameManager::SceneLoaded);
    EXPECT_TRUE(LoadGameManager::SaveGamePath.empty());
    // A save file that does not exist must fail in the same way and leave the loaded flag down.
    EXPECT_FALSE(loader->LoadGame((dir.path / "missing.xml").string()));
    EXPECT_FALSE(LoadGameManager::SceneLoaded);
}

TEST_F(Location, TheFogWallClosesAtFiveUnitsASecondAndOpensAtTheSameRate) {
    // Set before the wall exists and before the player enters, because this is the distance that
    // has to come back at the end.
    dv::RenderSettings::SetFogEndDistance(20);
    auto* fog = engine.ActiveScene().CreateGameObject("BarrierFog")->AddComponent<BarrierFog>();
    fog->OnTriggerEnter(*body);
    for (int i = 0; i < 50; ++i)
        engine.Step(0.02); // one second
    // 20 less 5 units for one second is 15. A frame moves the fog by 5 * 0.02 = 0.1, so the
    // tolerance of 0.11 allows for one frame more or less.
    EXPECT_NEAR(dv::RenderSettings::FogEndDistance(), 15, 0.11);
    // Four more seconds make five in all, while 20 units need only four, so the distance must stop
    // at zero and not go below it.
    for (int i = 0; i < 200; ++i)
        engine.Step(0.02); // past 20 / 5 seconds in all
    EXPECT_EQ(dv::RenderSettings::FogEndDistance(), 0);
    fog->OnTriggerExit(*body);
    for (int i = 0; i < 100; ++i)
        engine.Step(0.02);
    // Two seconds of opening at 5 units a second bring it from 0 to 10, half of the scene's
    // distance.
    EXPECT_NEAR(dv::RenderSettings::FogEndDistance(), 10, 0.11);
    // walking back in while it thins does not take the thin fog for the scene's own
    fog->OnTriggerEnter(*body);
    engine.Step(0.02);
    fog->OnTriggerExit(*body);
    // Six seconds could add 30 units, but only about 10 are missing. The exact comparison checks
    // that the opening stops at 20 and does not run past it.
    for (int i = 0; i < 300; ++i)
        engine.Step(0.02);
    EXPECT_EQ(dv::RenderSettings::FogEndDistance(), 20);
}

TEST_F(Location, TheEdgeTellsThePlayerAndOnlyHimThatTheWayEndsAndForgetsItWhenHeTurnsBack) {
    dv::Scene& scene = engine.ActiveScene();
    auto* help = scene.CreateGameObject("Texts")->AddComponent<HelpText>();
    auto* panel = scene.CreateGameObject("HelpPanel")->AddComponent<GraduallyTextWritten>();
    panel->textField = scene.CreateGameObject("Label")->AddComponent<dv::Text>();
    auto* edge = scene.CreateGameObject("BoundaryMessage")->AddComponent<BoundaryMessage>();
    engine.Step(0.02);
    // Read from the texts component, so the test follows the wording instead of repeating it.
    const std::string message = help->GetTextFromDict("boundaryMessage");
    ASSERT_FALSE(message.empty());
    auto* stranger = scene.CreateGameObject("Wolf")->AddComponent<dv::BoxCollider>();
    edge->OnTriggerEnter(*stranger);
    EXPECT_EQ(panel->textField.Get()->text, "");
    edge->OnTriggerEnter(*body);
    EXPECT_EQ(panel->textField.Get()->text, message);
    // A stranger leaving must not clear the message while the player is still at the edge.
    edge->OnTriggerExit(*stranger);
    EXPECT_EQ(panel->textField.Get()->text, message);
    edge->OnTriggerExit(*body);
    EXPECT_EQ(panel->textField.Get()->text, "");
}

// The camp gate with an animator of "Open" and "Close".
class CampGate : public Location {
protected:
    void SetUp() override {
        Location::SetUp();
        auto* gateObject = engine.ActiveScene().CreateGameObject("CampGate");
        animator = gateObject->AddComponent<dv::Animator>();
        std::string error;
        // A minimal controller written inline: one layer with two states of 1.5 s, starting in
        // "Open". No transitions are declared, so the state changes only when something plays
        // another one.
        auto controller = dv::AnimatorController::Parse(
            "<AnimatorController><Layer name=\"Base\" default=\"Open\"><State name=\"Open\" length=\"1.5\"/>"
            "<State name=\"Close\" length=\"1.5\"/></Layer></AnimatorController>",
            "gate", error);
        ASSERT_TRUE(controller) << error;
        animator->SetController(controller);
        gate = gateObject->AddComponent<GateManager>();
        gate->gateAnimator = animator;
        enterCamp = engine.ActiveScene().CreateGameObject("Enter")->AddComponent<GateTrigger>();
        enterCamp->type = GateTrigger::TriggerType::EnterCamp;
        exitCamp = engine.ActiveScene().CreateGameObject("Exit")->AddComponent<GateTrigger>();
        exitCamp->type = GateTrigger::TriggerType::ExitCamp;
        guard = engine.ActiveScene()
                    .CreateGameObject("npc_people_gate_security")
                    ->AddComponent<PeopleController>();
        engine.ActiveScene().CreateGameObject("Characters")->AddComponent<NPCSpawner>();
        // A second frame after the base fixture's own, so that the gate, its triggers and the
        // guard have started too.
        engine.Step(0.02);
    }
    dv::Animator* animator = nullptr;
    GateManager* gate = nullptr;
    GateTrigger* enterCamp = nullptr;
    GateTrigger* exitCamp = nullptr;
    PeopleController* guard = nullptr;
};

TEST_F(CampGate, ClosesAndSetsTheGuardsTalkWhenThePlayerComesUpToItOnlyAfterPhaseSeven) {
    struct Case {
        int phase;
        bool entering;
        const char* stateAfter;
        int guardPhaseAfter;
    };
    // Phase 7 is the last one in which nothing happens and 8 the first in which the gate closes.
    // From then on the direction sets the guard's dialog phase: 3 on the way in, 4 on the way out.
    for (const Case& c : {Case{5, true, "Open", 1}, Case{7, false, "Open", 1}, Case{8, true, "Close", 3},
                          Case{8, false, "Close", 4}, Case{20, true, "Close", 3}}) {
        // Gate and guard are put back for each case. The dialog phase 1 matches neither outcome,
        // so finding it afterwards shows that the trigger left the guard alone.
        animator->Play("Open");
        guard->NowDialogPhase = 1;
        story->SetCurrentPhase(Phase(c.phase));
        (c.entering ? enterCamp : exitCamp)->OnTriggerEnter(*body);
        EXPECT_TRUE(animator->IsInState(c.stateAfter)) << "phase " << c.phase;
        EXPECT_EQ(guard->NowDialogPhase, c.guardPhaseAfter)
            << "phase " << c.phase << (c.entering ? " in" : " out");
    }
}

TEST_F(CampGate, TheGuardsAnswersOpenTheGateOrSaveAndFail) {
    animator->Play("Close");
    // The answer is given by adding a component, which does its work in the frame that follows, so
    // the test steps once before it looks at the gate.
    gate->GetGameObject().AddComponent<CampGateTrue>();
    engine.Step(0.02);
    EXPECT_TRUE(animator->IsInState("Open"));
    // The component removes itself when it is done; two more frames give the removal time to take
    // effect.
    engine.Step(0.02);
    engine.Step(0.02);
    EXPECT_EQ(gate->GetGameObject().GetComponent<CampGateTrue>(), nullptr);
    gate->GetGameObject().AddComponent<CampGateFalse>();
    engine.Step(0.02);
    // The wrong answer is recognised here by the save it writes under its own name.
    EXPECT_TRUE(std::filesystem::exists(SaveFiles::PathFor("gateFalse")));
}

TEST_F(CampGate, OpeningAnOpenGateDoesNotRestartItsAnimation) {
    animator->Play("Open");
    // 25 frames of 0.02 s are 0.5 s, a third of the 1.5 s state, so the normalized time is about
    // 0.33. A restart would throw it back to zero, which the comparison after OpenGate would show.
    for (int i = 0; i < 25; ++i)
        engine.Step(0.02);
    const float before = animator->GetCurrentStateInfo().normalizedTime;
    ASSERT_GT(before, 0.2f);
    gate->OpenGate();
    EXPECT_FLOAT_EQ(animator->GetCurrentStateInfo().normalizedTime, before);
    gate->CloseGate();
    EXPECT_TRUE(animator->IsInState("Close"));
    gate->CloseGate(); // a closed gate stays as it is
    EXPECT_TRUE(animator->IsInState("Close"));
}

// The loading overlay: a frozen game, a bar, and a start button that presses itself.
class LoadingOverlay : public Location {
protected:
    void SetUp() override {
        Location::SetUp();
        dv::Scene& scene = engine.ActiveScene();
        auto* root = scene.CreateGameObject("LoadingCanvas");
        overlay = root->AddComponent<LoadLevelProgress>();
        overlay->loadGame = scene.CreateGameObject("LoadGame", &root->GetTransform());
        overlay->pbValue = scene.CreateGameObject("Bar")->AddComponent<dv::Image>();
        overlay->buttonStartGame = scene.CreateGameObject("BtnStart")->AddComponent<dv::Button>();
        overlay->captionLoading = scene.CreateGameObject("Caption");
        // Lets the overlay start before a test shows it.
        engine.Step(0.02);
    }
    LoadLevelProgress* overlay = nullptr;
};

TEST_F(LoadingOverlay, ClosesItselfFiveRealSecondsAfterLoadingWhileTheGameIsFrozen) {
    overlay->SetVisible(true);
    EXPECT_TRUE(GameManager::FreezeGame());
    EXPECT_FALSE(overlay->buttonStartGame.Get()->GetGameObject().ActiveSelf());
    // Stands in for the end of a real load: the event swaps the caption for the start button and
    // begins the countdown.
    LoadGameManager::OnLoadingComplete.Invoke();
    EXPECT_TRUE(overlay->buttonStartGame.Get()->GetGameObject().ActiveSelf());
    EXPECT_FALSE(overlay->captionLoading.Get()->ActiveSelf());
    // Stopping at 4.9 s and again at 5.1 s brackets the five-second limit within a tenth of a
    // second on either side. The game is frozen throughout, so the countdown has to run on real
    // time.
    for (int i = 0; i < 245; ++i)
        engine.Step(0.02); // 4.9 s
    EXPECT_TRUE(overlay->Visible());
    for (int i = 0; i < 10; ++i)
        engine.Step(0.02);
    EXPECT_FALSE(overlay->Visible());
    // Closing also has to release the freeze that showing the overlay put on.
    EXPECT_FALSE(GameManager::FreezeGame());
}

TEST_F(LoadingOverlay, TheStartButtonClosesItFirstAndStopsTheTimer) {
    overlay->SetVisible(true);
    LoadGameManager::OnLoadingComplete.Invoke();
    overlay->buttonStartGame.Get()->onClick.Invoke();
    EXPECT_FALSE(overlay->Visible());
    // No loading-complete event follows this time, so no new countdown is due. Six seconds are
    // stepped, longer than the old five-second one would need, and the overlay must still be
    // there.
    overlay->SetVisible(true); // a later load shows it again; the old timer must not close it
    for (int i = 0; i < 300; ++i)
        engine.Step(0.02);
    EXPECT_TRUE(overlay->Visible());
}

TEST_F(LoadingOverlay, TheBarStaysWithinZeroAndOne) {
    // Covers a value below the range, both ends, one inside and one above: -0.5 must read back as
    // 0, 0.4 unchanged and 3 as 1.
    for (float v : {-0.5f, 0.0f, 0.4f, 1.0f, 3.0f}) {
        overlay->SetLoadProgress(v);
        EXPECT_FLOAT_EQ(overlay->LoadProgress(), std::clamp(v, 0.0f, 1.0f));
    }
}

} // namespace
