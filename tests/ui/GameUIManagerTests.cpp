// The heads-up display as the player meets it: the action button and its presses, the timed
// messages under scaled time, the Escape key's order of screens, the travel confirmation, the
// in-game list of saves and the controls chosen in the settings.
#include "tests/ui/HudTestScene.h"

#include "core/GameSettings.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "persistence/SaveFiles.h"
#include "tests/services/AnalyticsTestSupport.h"
#include "ui/DialogScreen.h"
#include "ui/NotepadScreen.h"

#include <filesystem>
#include <fstream>
#include <vector>

namespace {

using Duskvane::GameManager;
using DuskvaneTest::HudScene;
using Action = Duskvane::GameUIManager::ActionType;
namespace fs = std::filesystem;

using GameUIManagerTest = HudScene;

TEST_F(GameUIManagerTest, ActionButtonShowsTheLabelOfItsTypeAndAPressRunsTheActionOnce) {
    Open();
    const struct {
        Action type;
        const char* label;
    } cases[] = {{Action::PickItem, "Pick up"},
                 {Action::Dialog, "Talk"},
                 {Action::SearchCorpse, "Search"},
                 {Action::CollectHarvest, "Collect"},
                 {Action::CloseHatch, "Close"}};
    for (const auto& c : cases) {
        int accepted = 0;
        // Each case starts from a hidden button, so its being shown is due to this case alone.
        ui->HideHelpFocused();
        // Shown twice in a row, as the targeting does on every focused frame.
        ui->ShowActionButton(c.type, [&] { ++accepted; });
        ui->ShowActionButton(c.type, [&] { ++accepted; });
        EXPECT_TRUE(Shown(ui->actionButton)) << c.label;
        EXPECT_EQ(actionLabel->text, c.label);
        // The second call has to replace the handlers of the first. If it added to them there
        // would be four here, and one press would accept twice.
        EXPECT_EQ(ui->actionButton.Get()->onClick.Count(), 2u) << "one sound handler and one accept handler";
        ui->PressActionButton();
        EXPECT_EQ(accepted, 1) << c.label;
    }
}

TEST_F(GameUIManagerTest, AnUnknownActionTypeKeepsTheLabelAndOnlyRunsTheAction) {
    Open();
    ui->ShowActionButton(Action::Dialog, [] {});
    int accepted = 0;
    // 7 is a type without a label. The text of the call before stays, and the count of one below
    // means that only the accept handler is connected, without the sound.
    ui->ShowActionButton(Action(7), [&] { ++accepted; });
    EXPECT_EQ(actionLabel->text, "Talk");
    EXPECT_EQ(ui->actionButton.Get()->onClick.Count(), 1u);
    ui->PressActionButton();
    EXPECT_EQ(accepted, 1);
}

TEST_F(GameUIManagerTest, FocusedHelpShowsItsTextAndHidingAlsoHidesTheActionButton) {
    Open();
    ui->ShowActionButton(Action::PickItem, [] {});
    ui->ShowHelpFocused("Ripe in 3 hours");
    EXPECT_TRUE(Shown(ui->helpFocusedAction));
    EXPECT_EQ(ui->helpFocusedAction.Get()->text, "Ripe in 3 hours");
    ui->HideHelpFocused();
    EXPECT_FALSE(Shown(ui->helpFocusedAction));
    EXPECT_FALSE(ui->ActionButtonVisible());
    int accepted = 0;
    // Shown again with a counting action, so that a press after hiding would be noticed.
    ui->ShowActionButton(Action::PickItem, [&] { ++accepted; });
    ui->HideHelpFocused();
    ui->PressActionButton(); // a hidden button takes no presses
    EXPECT_EQ(accepted, 0);
}

TEST_F(GameUIManagerTest, TheExperienceMessageStaysUntilTwoSecondsAfterTheLastAward) {
    Open();
    // The second number is the bonus; at 0 the coloured part is left out altogether.
    ui->ShowAddedScoresMessage(5, 0);
    EXPECT_EQ(ui->addedScoresText.Get()->text, "Experience +5");
    Run(1.0);
    ui->ShowAddedScoresMessage(8, 3);
    EXPECT_EQ(ui->addedScoresText.Get()->text, "Experience +8 <b><color=#FFC64B>+3</color></b>");
    // Without a restart by the second award the message would have gone at 2.0 s. It is still up
    // at 2.5 s and gone at 3.2 s, which is 2.2 s after that award.
    Run(1.5);
    EXPECT_TRUE(Shown(ui->addedScoresText)) << "2.5 s after the first award, 1.5 s after the second";
    Run(0.7);
    EXPECT_FALSE(Shown(ui->addedScoresText));
}

TEST_F(GameUIManagerTest, ADisplayDestroyedWhileTheExperienceMessageShowsLeavesNothingBehind) {
    Open();
    ui->ShowAddedScoresMessage(5, 0);
    // Half a second into the two the message stays, so its hiding is still pending when the
    // display goes.
    Run(0.5);
    dv::GameObject::Destroy(hud); // a travel unloads the scene with the message still up
    Frame();
    Frame();
    EXPECT_EQ(dv::Engine::Current().ActiveScene().FindObjectOfType<Duskvane::GameUIManager>(), nullptr);
}

TEST_F(GameUIManagerTest, MessagesStandStillWhileTheGameIsFrozen) {
    Open();
    ui->ShowAddedScoresMessage(5, 0);
    ui->ShowNewLevelMessage(0);
    GameManager::SetFreezeGame(true);
    // Far longer than the two seconds either message lasts, but none of it counts while the game
    // is frozen.
    Run(5.0);
    EXPECT_TRUE(Shown(ui->addedScoresText));
    EXPECT_TRUE(Shown(ui->newLevelMessage));
    GameManager::SetFreezeGame(false);
    // The full two seconds are still to come after the freeze, and 2.2 s covers them.
    Run(2.2);
    EXPECT_FALSE(Shown(ui->addedScoresText));
    EXPECT_FALSE(Shown(ui->newLevelMessage));
}

TEST_F(GameUIManagerTest, TheNewLevelMessageNamesTheBonusPointsAndGoesAfterTwoSeconds) {
    Open();
    // With no bonus points the message has no number at all, not "+0 points".
    ui->ShowNewLevelMessage(0);
    EXPECT_EQ(newLevelLabel->text, "New level!");
    ui->ShowNewLevelMessage(2);
    EXPECT_EQ(newLevelLabel->text, "New level! +2 points");
    // 1.8 s is just inside the two seconds, and the 0.3 s that follow go just past them.
    Run(1.8);
    EXPECT_TRUE(Shown(ui->newLevelMessage));
    Run(0.3);
    EXPECT_FALSE(Shown(ui->newLevelMessage));
}

TEST_F(GameUIManagerTest, AmmunitionCountIsRedAtZeroAndEmptyWithoutAWeapon) {
    Open();
    ui->UpdateCountAmmo("AmmoPistol"); // the scene has no items manager: nothing on the belt
    EXPECT_EQ(ui->countAmmo.Get()->text, "0");
    EXPECT_EQ(ui->countAmmo.Get()->color.ToHtmlRGBA(), "#FF0000FF");
    // An empty ammunition name stands for no weapon in hand, which shows nothing rather than a
    // zero.
    ui->UpdateCountAmmo("");
    EXPECT_EQ(ui->countAmmo.Get()->text, "");
}

TEST_F(GameUIManagerTest, RingBarsScaleTheirValueToTheSegmentAndTheClockReadsHoursAndDate) {
    Open();
    ui->SetHealthLineValue(0.5f);
    // The ring covers only part of a circle, so a value from 0 to 1 is multiplied by the largest
    // fill; half health is half of that, not half a circle.
    EXPECT_FLOAT_EQ(ui->HealthLineValue(), 0.5f * Duskvane::GameUIManager::radialProgressBarMaxFill);
    // Hours, minutes, day and month are padded to two digits, and the 59 seconds are dropped, not
    // rounded up to 06:06.
    ui->ShowGameTime(*Duskvane::DateTime::FromParts(2024, 3, 7, 6, 5, 59));
    EXPECT_EQ(ui->textTime.Get()->text, "06:05");
    EXPECT_EQ(ui->textDate.Get()->text, "07.03.2024");
}

// --- Escape ---

class EscapeKey : public HudScene {
protected:
    // The notepad's root is hidden while the component that controls it stays active on another
    // object. The display is opened last, when the notepad is already in place.
    void SetUp() override {
        HudScene::SetUp();
        input = &dv::InputSystem::Of(engine);
        dv::GameObject* notepadRoot = Hidden(Widget("Notepad"));
        notepad = Widget("NotepadManager")->AddComponent<Duskvane::NotepadScreen>();
        notepad->notepadScreen = notepadRoot;
        Open();
    }
    // Press and release take a frame each. Without the release the key would still be down at the
    // next call, and that call would be no new press.
    void Escape() {
        input->InjectKey(dv::KeyCode::Escape, true);
        Frame();
        input->InjectKey(dv::KeyCode::Escape, false);
        Frame();
    }

    dv::InputSystem* input = nullptr;
    Duskvane::NotepadScreen* notepad = nullptr;
};

TEST_F(EscapeKey, OpensTheStatsPanelWithNothingOpenAndASecondPressClosesIt) {
    Escape();
    EXPECT_TRUE(ui->VisiblePlayerStatsScreen());
    Escape();
    EXPECT_FALSE(ui->VisiblePlayerStatsScreen());
}

TEST_F(EscapeKey, ClosesOnlyTheFirstScreenInItsOrder) {
    // Two screens are open at once. The first press may close only the repair popup, the second
    // only the notepad, and neither may go on to open the stats panel.
    ui->SetFixPopupVisible(true);
    notepad->SetVisible(true);
    Escape();
    EXPECT_FALSE(ui->FixPopupVisible());
    EXPECT_TRUE(notepad->Visible());
    Escape();
    EXPECT_FALSE(notepad->Visible());
    EXPECT_FALSE(ui->VisiblePlayerStatsScreen());
    EXPECT_FALSE(GameManager::FreezeGame()) << "closing the notepad unfreezes";
}

TEST_F(EscapeKey, DoesNothingOverTheDeathScreenTheLoadListTheLoadingScreenOrTheTutorial) {
    const std::vector<dv::GameObject*> screens = {ui->deadScreen.Get(), ui->loadGameScreen.Get(),
                                                  ui->screenLoadLevelProgress.Get(), ui->tutorialUI.Get()};
    for (dv::GameObject* screen : screens) {
        // Switched on directly, without the display's own methods, so the key has to be held back
        // by the screen being active.
        screen->SetActive(true);
        Escape();
        EXPECT_FALSE(ui->VisiblePlayerStatsScreen());
        // Hidden again, so that the next screen in the list has to block the key by itself.
        screen->SetActive(false);
    }
}

TEST_F(EscapeKey, DoesNothingWhileADialogIsOpen) {
    dv::GameObject* dialogRoot = Hidden(Widget("Dialog"));
    auto* dialog = Widget("DialogManager")->AddComponent<Duskvane::DialogScreen>();
    dialog->dialogScreen = dialogRoot;
    // The dialog screen hides its root when it first runs, so the root can be shown only after
    // this frame.
    Frame();
    dialogRoot->SetActive(true);
    Escape();
    EXPECT_TRUE(dialog->IsDialogVisible());
    EXPECT_FALSE(ui->VisiblePlayerStatsScreen());
}

TEST_F(EscapeKey, CannotOpenTheStatsPanelWhileTheGameIsFrozen) {
    // No screen is open here; the freeze alone has to hold the panel back.
    GameManager::SetFreezeGame(true);
    Escape();
    EXPECT_FALSE(ui->VisiblePlayerStatsScreen());
}

// --- Screens ---

TEST_F(GameUIManagerTest, TravelConfirmationAsksWithTheLocationsNameAndCancelUnfreezesAndCloses) {
    Open();
    int travelled = 0;
    ui->ShowAcceptJumpToLevel("l3_swamp", [&] { ++travelled; });
    // Asked twice, as a player standing at the exit may cause; the one click below must still
    // travel only once.
    ui->ShowAcceptJumpToLevel("l3_swamp", [&] { ++travelled; });
    EXPECT_EQ(caption->text, "Go to the swamp?");
    EXPECT_TRUE(GameManager::FreezeGame());
    ok->onClick.Invoke();
    EXPECT_EQ(travelled, 1);
    cancel->onClick.Invoke();
    EXPECT_FALSE(GameManager::FreezeGame());
    EXPECT_FALSE(Shown(ui->acceptJumpToLevel));

    DuskvaneTest::LogCapture log;
    // A location without a name in the texts gives a visible marker in the caption instead of an
    // empty gap.
    ui->ShowAcceptJumpToLevel("l9_moon", [] {});
    EXPECT_EQ(caption->text, "Go to MISSING_UI_TEXT?");
}

TEST_F(GameUIManagerTest, LoadListShowsPlayerSavesNewestFirstByTheirLocalizedNames) {
    Open();
    // The keys are in lower case while the file is called plantingOnSwamp, so the lookup can't
    // depend on case. The number after quicksave isn't part of the key and comes back behind the
    // name: quicksave2 reads "Quick save 2".
    saveNames->textForCurrentLanguage = {{"quicksave", "Quick save"},
                                         {"plantingonswamp", "Planting on the swamp"}};
    const fs::path saves = Duskvane::SaveFiles::SavesDir();
    fs::create_directories(saves);
    const auto now = fs::file_time_type::clock::now();
    int age = 0;
    for (const char* name : {"quicksave2", "start", "autosave", "plantingOnSwamp", "myOwn"}) {
        // The content is no real save: listing goes by file name and time and must not need to
        // read the file.
        std::ofstream(saves / (std::string(name) + ".xml")) << "x";
        // Each file is made a minute older than the one before, so the order of this list is the
        // order expected on screen. "start" and "autosave" are left out there, and "myOwn", which
        // has no localized name, appears as it is.
        fs::last_write_time(saves / (std::string(name) + ".xml"), now - std::chrono::minutes(age++));
    }
    ui->ShowLoadGameScreen();
    EXPECT_TRUE(ui->IsLoadGameScreen());
    EXPECT_TRUE(GameManager::FreezeGame());
    dv::Transform* rows = ui->parentSavesButton.Get();
    std::vector<std::string> names;
    for (int i = 0; i < rows->ChildCount(); ++i) {
        const std::string label = rows->GetChild(i)->GetGameObject().GetComponentInChildren<dv::Text>()->text;
        // The name is the first line of a row's label; the part in italics after the line break is
        // only checked for being there.
        names.push_back(label.substr(0, label.find('\n')));
        EXPECT_NE(label.find("\n<i> "), std::string::npos) << label;
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Quick save 2", "Planting on the swamp", "myOwn"}));

    ui->ShowLoadGameScreen(); // listing again replaces the rows
    // Gives the replaced rows a frame to go away before they are counted.
    Frame();
    EXPECT_EQ(rows->ChildCount(), 3);
    ui->ButtonClearOldSaves_Click();
    Frame();
    EXPECT_EQ(rows->ChildCount(), 0);
    // Clearing removes every file in the folder, including "start" and "autosave", which the list
    // never showed.
    EXPECT_TRUE(fs::is_empty(saves));
}

TEST_F(GameUIManagerTest, ShowsTheTouchControlsChosenInTheSettings) {
    using Duskvane::GameSettings;
    using Duskvane::TypeRotationControll;
    Open();
    GameSettings::SetRotationControll(TypeRotationControll::Joystick);
    ui->SetMovingControlType();
    EXPECT_TRUE(Shown(ui->controllMovementJoystick));
    EXPECT_FALSE(Shown(ui->controllMovementArrows));
    EXPECT_TRUE(Shown(ui->controllRotationJoystick));
    EXPECT_FALSE(Shown(ui->controllRotationArea));
    GameSettings::SetRotationControll(TypeRotationControll::Touchpad);
    // Hiding the movement control doesn't apply the rotation setting changed just before, so the
    // look joystick is still up.
    ui->SetMovementControllVisiblity(false);
    EXPECT_FALSE(Shown(ui->controllMovementJoystick));
    EXPECT_TRUE(Shown(ui->controllRotationJoystick)) << "hiding movement leaves the look control";
    // Showing it again reads the settings anew, and only now does the touch area take the place of
    // the look joystick.
    ui->SetMovementControllVisiblity(true);
    EXPECT_TRUE(Shown(ui->controllMovementJoystick));
    EXPECT_TRUE(Shown(ui->controllRotationArea));
    EXPECT_FALSE(Shown(ui->controllRotationJoystick));
}

} // namespace
