#include "ui/NotepadScreen.h"

#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "story/StoryManager.h"
#include "tests/services/AnalyticsTestSupport.h"
#include "text/NotepadText.h"
#include "ui/GameUIManager.h"

#include <gtest/gtest.h>

using Duskvane::NotepadScreen;
using Duskvane::StoryManager;
using Phase = Duskvane::StoryManager::StoryPhase;

namespace {

constexpr const char* markController = R"(<AnimatorController name="NotepadButton">
  <Layer name="Base Layer" default="Idle">
    <State name="Idle" length="1" loop="true"/>
    <State name="Mark" length="1" loop="true"/>
  </Layer>
</AnimatorController>)";

// The game scene's pieces the mark depends on: the phase, the notepad texts and the button.
class NotepadMark : public ::testing::Test {
protected:
    void SetUp() override {
        dv::Scene& scene = engine.ActiveScene();
        story = scene.CreateGameObject("StoryManager")->AddComponent<StoryManager>();
        texts = scene.CreateGameObject("NotepadText")->AddComponent<Duskvane::NotepadText>();
        texts->notepadItems = {}; // only phase 5 has a text here, whatever the shipped table says
        texts->notepadItems[5] = Duskvane::NotepadText::GetRichString("Planting", "Plant the sprouts.");
        notepad = scene.CreateGameObject("Notepad")->AddComponent<NotepadScreen>();
        auto* ui = scene.CreateGameObject("GameUI")->AddComponent<Duskvane::GameUIManager>();
        dv::GameObject* button = scene.CreateGameObject("NotepadButton");
        button->SetActive(false);
        animator = button->AddComponent<dv::Animator>();
        std::string error;
        animator->SetController(dv::AnimatorController::Parse(markController, "NotepadButton.xml", error));
        ASSERT_TRUE(animator->Controller()) << error;
        button->SetActive(true);
        ui->notepadMarkAnimator = animator;
    }

    dv::Engine engine;
    StoryManager* story = nullptr;
    Duskvane::NotepadText* texts = nullptr;
    NotepadScreen* notepad = nullptr;
    dv::Animator* animator = nullptr;
};

TEST_F(NotepadMark, APhaseChangeMarksTheButtonOnlyForAnUnseenPhaseWithANotepadText) {
    DuskvaneTest::LogCapture quiet;
    notepad->lastViewPhaseForMark = 3;
    story->SetCurrentPhase(Phase::BlockPlayerInCave); // 4 has no text
    EXPECT_TRUE(animator->IsInState("Idle"));
    story->SetCurrentPhase(Phase::AfterPlanting); // 5 was passed on the way to 6
    EXPECT_TRUE(animator->IsInState("Mark"));

    notepad->lastViewPhaseForMark = 5; // opened in phase 5
    story->SetCurrentPhase(Phase::AfterPlanting);
    EXPECT_TRUE(animator->IsInState("Idle"));
}

} // namespace
