/*
 * Drives the notepad through the story's phase changes and checks two things that must agree: the
 * mark on the notepad button and the entries listed once the screen opens. The fixture builds a
 * small scene with a phase source, texts keyed by phase number, the screen with its list, and the
 * display that holds the mark's animator. Setting a phase on the story moves the mark at once,
 * with no frame in between. Opening the screen adds the entries for newly reached phases and puts
 * the mark back to Idle. Keyboard input is read during a frame, so the key test has to step the
 * engine.
 */
#include "ui/NotepadScreen.h"

#include "core/GameManager.h"
#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "story/StoryManager.h"
#include "tests/services/AnalyticsTestSupport.h"
#include "text/NotepadText.h"
#include "ui/GameUIManager.h"

#include <gtest/gtest.h>

using Duskvane::NotepadScreen;
using Duskvane::StoryManager;
using Phase = Duskvane::StoryManager::StoryPhase;

namespace {

// Neither state has a transition and both loop, so the animator stays where code last put it, and
// IsInState shows the last decision about the mark.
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
        dv::GameObject* player = scene.CreateGameObject("Player");
        scene.CreateGameObject("GameManager", &player->GetTransform())->AddComponent<Duskvane::GameManager>();
        story = scene.CreateGameObject("StoryManager")->AddComponent<StoryManager>();
        texts = scene.CreateGameObject("NotepadText")->AddComponent<Duskvane::NotepadText>();
        texts->notepadItems = {}; // only phase 5 has a text here, whatever the shipped table says
        texts->notepadItems[5] = Duskvane::NotepadText::GetRichString("Planting", "Plant the sprouts.");
        texts->notepadItems[0] = "Wake up";
        texts->notepadItems[2] = "Find the camp";
        notepad = scene.CreateGameObject("Notepad")->AddComponent<NotepadScreen>();
        auto* ui = scene.CreateGameObject("GameUI")->AddComponent<Duskvane::GameUIManager>();
        dv::GameObject* button = scene.CreateGameObject("NotepadButton");
        // Held inactive while the animator is added and given its controller, so the button first
        // becomes active with its states already in place.
        button->SetActive(false);
        animator = button->AddComponent<dv::Animator>();
        std::string error;
        animator->SetController(dv::AnimatorController::Parse(markController, "NotepadButton.xml", error));
        // A fatal failure here makes the test framework skip the test body, so no test runs with
        // an animator that has no states; the parser's message goes into the report.
        ASSERT_TRUE(animator->Controller()) << error;
        button->SetActive(true);
        ui->notepadMarkAnimator = animator;
        // The screen, as the display lays it out: a root and the entries' list.
        dv::GameObject* root =
            scene.CreateGameObject("NotepadScreen", nullptr, std::make_unique<dv::RectTransform>());
        root->SetActive(false);
        notepad->notepadScreen = root;
        notepad->parentOfFields =
            &scene.CreateGameObject("Content", &root->GetTransform(), std::make_unique<dv::RectTransform>())
                 ->GetTransform();
        notepad->fieldTemplate = dv::TemplateRef("UI/NotepadField");
        // The time scale is shared by the whole program, not owned by the engine member, so it is
        // set both here and in TearDown; the key test changes it to 0.
        dv::Time::SetTimeScale(1);
    }
    void TearDown() override { dv::Time::SetTimeScale(1); }

    /// The entries' phases, top to bottom.
    std::vector<std::string> Entries() const {
        // An entry's object is named after its phase number, so the child names in sibling order
        // give both which phases are listed and in what order.
        std::vector<std::string> names;
        dv::Transform* list = notepad->parentOfFields.Get();
        for (int i = 0; i < list->ChildCount(); ++i)
            names.push_back(list->GetChild(i)->GetGameObject().Name());
        return names;
    }
    void Frame() { engine.Step(1.0 / 60); }

    dv::Engine engine;
    StoryManager* story = nullptr;
    Duskvane::NotepadText* texts = nullptr;
    NotepadScreen* notepad = nullptr;
    dv::Animator* animator = nullptr;
};

TEST_F(NotepadMark, APhaseChangeMarksTheButtonOnlyForAnUnseenPhaseWithANotepadText) {
    DuskvaneTest::LogCapture quiet;
    // With 3 as the last phase seen, moving to 4 finds no text and leaves Idle. Moving on to 6
    // must look at the whole span after 3, not at 6 alone: 5 lies in it and has a text, so the
    // mark appears.
    notepad->lastViewPhaseForMark = 3;
    story->SetCurrentPhase(Phase::BlockPlayerInCave); // 4 has no text
    EXPECT_TRUE(animator->IsInState("Idle"));
    story->SetCurrentPhase(Phase::AfterPlanting); // 5 was passed on the way to 6
    EXPECT_TRUE(animator->IsInState("Mark"));

    notepad->lastViewPhaseForMark = 5; // opened in phase 5
    // The phase is already 6, yet setting it again must judge the mark anew: 5 is now seen and 6
    // has no text, so Mark gives way to Idle.
    story->SetCurrentPhase(Phase::AfterPlanting);
    EXPECT_TRUE(animator->IsInState("Idle"));
}

TEST_F(NotepadMark, OpeningAddsOnlyTheEntriesOfPhasesReachedSinceNewestFirstAndTakesTheMarkOff) {
    DuskvaneTest::LogCapture quiet;
    Frame();                                      // first run: the screen hidden, no entries
    story->SetCurrentPhase(Phase::AfterPlanting); // phase 6: entries for 5, 2 and 0
    EXPECT_TRUE(animator->IsInState("Mark"));
    notepad->SetVisible(true);
    EXPECT_EQ(Entries(), (std::vector<std::string>{"5", "2", "0"}));
    EXPECT_EQ(notepad->parentOfFields.Get()->GetChild(1)->GetGameObject().GetComponent<dv::Text>()->text,
              "Find the camp");
    EXPECT_TRUE(animator->IsInState("Idle")) << "read";
    EXPECT_TRUE(Duskvane::GameManager::FreezeGame());
    notepad->SetVisible(false);
    EXPECT_FALSE(Duskvane::GameManager::FreezeGame());
    notepad->SetVisible(true);
    notepad->SetVisible(false);
    EXPECT_EQ(Entries().size(), 3u) << "opening again without a new phase adds nothing";

    texts->notepadItems[8] = "Talk to the trader";
    // Phases 6 to 8 are new since the last opening and only 8 has a text, so one entry goes in
    // above the three kept ones.
    story->SetCurrentPhase(StoryManager::StoryPhase(8));
    notepad->SetVisible(true);
    EXPECT_EQ(Entries(), (std::vector<std::string>{"8", "5", "2", "0"}));

    notepad->SetVisible(false);
    // Clearing must also forget how far the list had been filled. If it dropped just the objects,
    // the next opening would find no new phase and the list would stay empty.
    notepad->ClearAllFields(); // a new language
    notepad->SetVisible(true);
    EXPECT_EQ(Entries(), (std::vector<std::string>{"8", "5", "2", "0"})) << "rebuilt whole";
}

TEST_F(NotepadMark, TheKeyNOpensTheNotepadExceptWhileTheGameIsFrozen) {
    DuskvaneTest::LogCapture quiet;
    dv::InputSystem& input = dv::InputSystem::Of(engine);
    Frame();
    // Press and release each get their own frame, so the key is up again before the next call and
    // the second press counts as a new one.
    auto press = [&] {
        input.InjectKey(dv::KeyCode::N, true);
        Frame();
        input.InjectKey(dv::KeyCode::N, false);
        Frame();
    };
    dv::Time::SetTimeScale(0);
    press();
    EXPECT_FALSE(notepad->Visible());
    dv::Time::SetTimeScale(1);
    press();
    EXPECT_TRUE(notepad->Visible());
}

} // namespace
