// The interface's shared pieces: popups opened by type from the shipped templates and freezing only
// what they froze, the ending typed a character at a time, the help panel's fade, and the safe area.
#include "tests/ui/HudTestScene.h"

#include "core/AudioManager.h"
#include "engine/audio/AudioMixer.h"
#include "engine/ui/CanvasGroup.h"
#include "tests/services/AnalyticsTestSupport.h"
#include "ui/AimLockTutorialPopup.h"
#include "ui/EndMovie.h"
#include "ui/GraduallyTextWritten.h"
#include "ui/MovementPopup.h"
#include "ui/PopupManager.h"
#include "ui/SafeAreaResizer.h"

#include <string>
#include <vector>

namespace {

using Duskvane::GameManager;
using DuskvaneTest::HudScene;
using namespace Duskvane::UI;

// Builds small UI scenes on the shared HudScene base, with a fixture for each component, and
// drives them through direct calls, button events and stepped frames. The fixtures hide a screen
// while its fields are being filled, and activating it later starts the component with everything
// in place. The freeze flag, the screen's size and the resolution event are static and so shared
// between tests. A test that depends on one of them sets it first, and the safe area fixture also
// puts back what it touched.
class PopupsTest : public HudScene {
protected:
    void SetUp() override {
        HudScene::SetUp();
        Open();
        parent = Widget("Popups");
        manager = Widget("PopupManager")->AddComponent<PopupManager>();
        manager->popupsParent = &parent->GetTransform();
        // These two types are all that OpenPopup can find here. The missing-template test shortens
        // the list to provoke the failure.
        manager->popups = {dv::TemplateRef("UI/Popups/AimLockTutorialPopup"),
                           dv::TemplateRef("UI/Popups/MovementPopup")};
    }

    dv::GameObject* parent = nullptr;
    PopupManager* manager = nullptr;
};

TEST_F(PopupsTest, OpensThePopupOfTheAskedTypeOnTopOfTheOthers) {
    // This earlier child takes index 0, so popups appended after it must land at 1 and 2. Under an
    // empty parent the order against existing children would go unchecked.
    Widget("AlreadyThere", parent);
    MovementPopup* first = manager->OpenPopup<MovementPopup>();
    ASSERT_NE(first, nullptr);
    AimLockTutorialPopup* second = manager->OpenPopup<AimLockTutorialPopup>();
    ASSERT_NE(second, nullptr);
    dv::Transform& popups = parent->GetTransform();
    ASSERT_EQ(popups.ChildCount(), 3);
    EXPECT_EQ(popups.GetChild(1), &first->GetTransform());
    EXPECT_EQ(popups.GetChild(2), &second->GetTransform()) << "the newest is drawn last, on top";
    EXPECT_EQ(first->GetGameObject().Name(), "MovementPopup");
}

TEST_F(PopupsTest, AskingForATypeWithoutATemplateIsAnErrorNamingTheType) {
    manager->popups = {dv::TemplateRef("UI/Popups/MovementPopup")};
    // The capture has to exist before the call, since the error is logged inside OpenPopup.
    DuskvaneTest::LogCapture log;
    EXPECT_EQ(manager->OpenPopup<AimLockTutorialPopup>(), nullptr);
    EXPECT_TRUE(log.Contains(dv::LogLevel::Error, "Cant find popup with type AimLockTutorialPopup"));
    // The failed call must also leave no half-made object under the parent.
    EXPECT_EQ(parent->GetTransform().ChildCount(), 0);
}

TEST_F(PopupsTest, ItsButtonClosesThePopup) {
    MovementPopup* popup = manager->OpenPopup<MovementPopup>();
    ASSERT_NE(popup, nullptr);
    Frame();
    // The handle can still be asked after the popup is destroyed, when the raw pointer must no
    // longer be used.
    dv::Handle<MovementPopup> handle(popup);
    popup->buttonClose.Get()->onClick.Invoke();
    // The checks wait a frame, so a removal that is put off until the end of the frame counts as
    // well.
    Frame();
    EXPECT_EQ(handle.Get(), nullptr);
    EXPECT_EQ(parent->GetTransform().ChildCount(), 0);
}

// Starting unfrozen, the popup's own freeze is undone and the flag returns to false. Starting
// frozen, the popup changed nothing, so its unfreeze must leave the flag true for whoever set it.
TEST_F(PopupsTest, APopupUnfreezesOnlyWhatItFrozeItself) {
    const struct {
        bool frozenBefore;
        bool frozenAfter;
    } cases[] = {{false, false}, {true, true}};
    for (const auto& c : cases) {
        // The flag is static and keeps its value from the previous round, so each round sets its
        // own start.
        GameManager::SetFreezeGame(c.frozenBefore);
        MovementPopup* popup = manager->OpenPopup<MovementPopup>();
        popup->FreezeGame();
        EXPECT_TRUE(GameManager::FreezeGame());
        popup->UnfreezeGameIfWasFreezedByThis();
        EXPECT_EQ(GameManager::FreezeGame(), c.frozenAfter) << "frozen before: " << c.frozenBefore;
        popup->Close();
    }
}

// --- The ending ---

class EndMovieTest : public HudScene {
protected:
    void SetUp() override {
        HudScene::SetUp();
        // The second text is Cyrillic, where a letter takes two bytes in UTF-8. Typing byte by
        // byte would show half a letter, which the expected steps would catch.
        texts->textForCurrentLanguage.insert(
            {{"endMovie0", "Ab"}, {"endMovie1", "Дом"}, {"endMovie2", "C"}, {"endMovie3", "End"}});
        audio = Widget("Audio")->AddComponent<Duskvane::AudioManager>();
        Open();
        // The screen stays hidden until a test activates it, so the typing cannot start before the
        // label and the credits are assigned.
        dv::GameObject* screen = Hidden(Widget("EndMovie"));
        movie = screen->AddComponent<Duskvane::EndMovie>();
        movie->typewriterText = Widget("Typewriter", screen)->AddComponent<dv::Text>();
        movie->creditsParent = Hidden(Widget("Credits", screen));
    }

    const std::string& Typed() const { return movie->typewriterText.Get()->text; }
    // Adding a half before the cast rounds to the nearest frame count: 0.025 s gives 5 frames even
    // if the division comes out slightly below 5, where plain truncation would give 4.
    void Step(double seconds) {
        for (int i = 0; i < int(seconds / 0.005 + 0.5); ++i)
            Frame(0.005);
    }

    Duskvane::AudioManager* audio = nullptr;
    Duskvane::EndMovie* movie = nullptr;
};

TEST_F(EndMovieTest, TypesFourTextsACharacterEveryFortiethOfASecondThenShowsTheCredits) {
    movie->GetGameObject().SetActive(true);
    // Each inner list holds the label's successive contents, one character longer every time. The
    // local name hides the fixture's member of the same name inside this test.
    const std::vector<std::vector<std::string>> texts = {
        {"A", "Ab"}, {"Д", "До", "Дом"}, {"C"}, {"E", "En", "End"}};
    // Checked halfway between the moments things change, so frame rounding cannot blur them.
    for (const auto& steps : texts) {
        Step(0.0125);
        EXPECT_EQ(Typed(), "") << "each text starts from an empty label";
        for (const std::string& typed : steps) {
            Step(0.025);
            EXPECT_EQ(Typed(), typed);
        }
        // With the 0.0125 before the typing and the 0.0375 below, this makes up the 4-second
        // pause. A round nominally lasts 4 s plus 0.025 s per character, 4.05 s for "Ab", so the
        // next text starts in step.
        Step(3.95);
        EXPECT_EQ(Typed(), steps.back()) << "a finished text stays up for four seconds";
        EXPECT_FALSE(Shown(movie->creditsParent));
        Step(0.0375); // to the end of the pause
    }
    // The credits were checked as hidden during all four pauses, so they can only have appeared
    // after the last one ended.
    Step(0.0125);
    EXPECT_TRUE(Shown(movie->creditsParent));
}

TEST_F(EndMovieTest, MutesTheGameWhileItShows) {
    // Read before the movie shows, so that the last check asks for this very level back and not
    // for a fixed one.
    const float before = audio->MusicVolume();
    movie->GetGameObject().SetActive(true);
    EXPECT_EQ(audio->MusicVolume(), -80.0f);
    movie->GetGameObject().SetActive(false);
    EXPECT_EQ(audio->MusicVolume(), before);
}

// --- The help panel ---

class HelpPanel : public HudScene {
protected:
    void SetUp() override {
        HudScene::SetUp();
        dv::GameObject* panel = Hidden(Widget("HelpPanel"));
        auto* rect = dv::RectTransform::Of(*panel);
        rect->SetSizeDelta({600, 40});
        label = Widget("Text", panel)->AddComponent<dv::Text>();
        auto* labelRect = dv::RectTransform::Of(label->GetGameObject());
        // Anchors at opposite corners with a zero size delta stretch the label over the whole
        // panel, so its text is laid out in the panel's width of 600.
        labelRect->SetAnchorMin({0, 0});
        labelRect->SetAnchorMax({1, 1});
        labelRect->SetSizeDelta({0, 0});
        label->fontSize = 20;
        // Stale text that the component must clear on starting; the first check of the test relies
        // on it.
        label->text = "left over";
        help = panel->AddComponent<Duskvane::GraduallyTextWritten>();
        help->textField = label;
        panel->SetActive(true);
        Open();
    }

    // SetUp adds no CanvasGroup itself, so this counts on the component having one on its object.
    float Alpha() const { return help->GetComponent<dv::CanvasGroup>()->alpha; }

    dv::Text* label = nullptr;
    Duskvane::GraduallyTextWritten* help = nullptr;
};

TEST_F(HelpPanel, FadesInOverASecondOfGameTimeAndFitsItsHeightToTheText) {
    EXPECT_EQ(label->text, "");
    EXPECT_EQ(Alpha(), 0);
    help->ShowText("Find the camp north of the village.\nThe guard will let you in.");
    // Worked out after ShowText, because the preferred height depends on the text now in the
    // label.
    const float expected = label->PreferredHeight() + Duskvane::GraduallyTextWritten::heightPadding;
    EXPECT_NEAR(dv::RectTransform::Of(help->GetGameObject())->GetRect().height, expected, 0.01f);
    Run(0.5);
    EXPECT_NEAR(Alpha(), 0.5f, 0.05f);
    GameManager::SetFreezeGame(true);
    Run(1.0);
    EXPECT_NEAR(Alpha(), 0.5f, 0.05f) << "no fade while frozen";
    GameManager::SetFreezeGame(false);
    // The 0.5 s before the freeze and these 0.6 s make 1.1 s of running time, past the one-second
    // fade, so the alpha must stop at exactly 1.
    Run(0.6);
    EXPECT_EQ(Alpha(), 1.0f);
    help->ShowText("Again");
    EXPECT_EQ(Alpha(), 0.0f) << "a new text fades in afresh";
    help->HideAllText();
    // Hiding interrupts a fade that has just begun. Were it still running, this second would bring
    // the alpha up to 1.
    Run(1.0);
    EXPECT_EQ(Alpha(), 0.0f);
    EXPECT_EQ(label->text, "");
}

// --- Safe area ---

class SafeArea : public HudScene {
protected:
    void SetUp() override {
        HudScene::SetUp();
        dv::Screen::SetResolution(2400, 1080);
        token = Duskvane::SafeAreaResizer::OnResolutionOrOrientationChanged().Add([this] { ++changes; });
    }
    void TearDown() override {
        // The handler captures the fixture, while the static event outlives it. Left in place, it
        // would be called on a destroyed object.
        Duskvane::SafeAreaResizer::OnResolutionOrOrientationChanged().Remove(token);
        dv::Screen::Reset();
    }

    // The root is hidden until its SafeArea child exists and the resizer is added, so the resizer
    // starts with the child already there.
    dv::RectTransform* Layout(const char* name) {
        dv::GameObject* root = Hidden(Widget(name));
        dv::RectTransform* area = dv::RectTransform::Of(*Widget("SafeArea", root));
        root->AddComponent<Duskvane::SafeAreaResizer>();
        root->SetActive(true);
        return area;
    }

    int changes = 0;
    dv::EventToken token;
};

TEST_F(SafeArea, EveryLayoutKeepsItsSafeAreaChildOnTheFreePartOfTheScreen) {
    dv::Screen::SetSafeArea({120, 0, 2200, 1080}); // a notch on the left, round corners on the right
    Open();
    dv::RectTransform* hudArea = Layout("Hud");
    dv::RectTransform* menuArea = Layout("Menu");
    EXPECT_NEAR(hudArea->AnchorMin().x, 120.0f / 2400, 1e-6f);
    EXPECT_NEAR(hudArea->AnchorMax().x, 2320.0f / 2400, 1e-6f);
    EXPECT_EQ(hudArea->AnchorMax().y, 1.0f);

    // The bottom edge is 40 / 1080 and the top (40 + 1000) / 1080. Both layouts must follow within
    // one frame.
    dv::Screen::SetSafeArea({0, 40, 2400, 1000});
    Frame();
    for (dv::RectTransform* area : {hudArea, menuArea}) {
        EXPECT_EQ(area->AnchorMin(), dv::Vector2(0, 40.0f / 1080));
        EXPECT_EQ(area->AnchorMax(), dv::Vector2(1, 1040.0f / 1080));
    }
    // A new safe area at an unchanged resolution moves the anchors but is not announced as a
    // resolution change.
    EXPECT_EQ(changes, 0);
    dv::Screen::SetResolution(1920, 1080);
    Frame();
    // Two resizers are alive here, yet the count is 1, so the announcement is not repeated per
    // layout. The anchors also return to the full screen without another SetSafeArea call.
    EXPECT_EQ(changes, 1) << "a new resolution is announced once";
    EXPECT_EQ(hudArea->AnchorMin(), dv::Vector2(0, 0));
    EXPECT_EQ(hudArea->AnchorMax(), dv::Vector2(1, 1));
}

} // namespace
