// The pause screen: free points spent on the attributes (never past their top), the two tabs, the
// settings' buttons, and the way back to the menu that saves first.
#include "tests/ui/HudTestScene.h"

#include "core/GameSettings.h"
#include "core/GraphicsQualityManager.h"
#include "engine/runtime/Application.h"
#include "persistence/SaveFiles.h"
#include "persistence/SaveGameManager.h"
#include "player/PlayerStats.h"
#include "player/StaminaParameter.h"
#include "story/StoryManager.h"
#include "ui/PlayerStatsPanel.h"

#include <filesystem>
#include <string>

namespace {

using Duskvane::GameSettings;
using Duskvane::PlayerStatsPanel;
using DuskvaneTest::HudScene;

// Adds the stats screen to the common display scene, with the player's stats and stamina behind
// it. Tests set those values or the shared settings first, show the panel through the display,
// call the button handlers directly, and read back the texts, bars and visible objects.
class StatsPanel : public HudScene {
protected:
    void SetUp() override {
        HudScene::SetUp();
        dv::Scene& scene = engine.ActiveScene();
        // Short patterns take the place of the language table, so expected strings can be written
        // out in full: "Level {0} ({1}/{2})" becomes "Level 1 (0/...)" with the level, the scores
        // and the scores needed.
        texts->textForCurrentLanguage.insert({{"playerStatsLevel", "Level {0} ({1}/{2})"},
                                              {"playerStatsFreeScores", "Free points: {0}"},
                                              {"graphicsLow", "Low"},
                                              {"graphicsMiddle", "Middle"},
                                              {"graphicsHigh", "High"},
                                              {"controlRotationType0", "Stick"},
                                              {"controlRotationType1", "Swipe"}});
        dv::GameObject* managers = scene.CreateGameObject("PlayerManagers");
        stamina = managers->AddComponent<Duskvane::Player::StaminaParameter>();
        stats = managers->AddComponent<Duskvane::PlayerStats>();
        // Stamina lives in a component of its own, so the stats need this link to reach it; the
        // other three attributes are held by the stats themselves.
        stats->staminaParameter = stamina;

        dv::GameObject* root = ui->PlayerStatsPanel.Get();
        panel = root->AddComponent<PlayerStatsPanel>();
        panel->tabStats = Widget("TabStats", root);
        panel->tabSettings = Widget("TabSettings", root);
        panel->textButtonTabStats = Widget("TabStatsLabel", root)->AddComponent<dv::Text>();
        panel->textButtonTabSettings = Widget("TabSettingsLabel", root)->AddComponent<dv::Text>();
        // The font names are plain markers; the tab test reads them back from the two labels to
        // see which tab is drawn as chosen.
        panel->fontRegular = "Regular";
        panel->fontBold = "Bold";
        panel->levelInfo = Widget("Level", root)->AddComponent<dv::Text>();
        panel->scoresCount = Widget("Scores", root)->AddComponent<dv::Text>();
        panel->moneyText = Widget("Money", root)->AddComponent<dv::Text>();
        panel->accuracyLineImage = Widget("AccuracyBar", root)->AddComponent<dv::Image>();
        panel->staminaLineImage = Widget("StaminaBar", root)->AddComponent<dv::Image>();
        panel->accuracyAddButton = Widget("AccuracyAdd", root);
        panel->intervalAddButton = Widget("IntervalAdd", root);
        panel->luckAddButton = Widget("LuckAdd", root);
        panel->staminaAddButton = Widget("StaminaAdd", root);
        panel->graphicValue = Widget("Graphic", root)->AddComponent<dv::Text>();
        panel->textRotaionControlButton = Widget("Rotation", root)->AddComponent<dv::Text>();
        // Comes last, when the texts, the stats and the panel's fields are all wired.
        Open();
    }

    // Goes through the display and not the panel, so the freeze and the filling of values happen
    // as part of the normal showing; the frame lets the panel settle before a test reads it.
    void ShowPanel() {
        ui->SetVisiblePlayerStatsScreen(true);
        Frame();
    }

    Duskvane::PlayerStats* stats = nullptr;
    Duskvane::Player::StaminaParameter* stamina = nullptr;
    PlayerStatsPanel* panel = nullptr;
};

// One press of an add button: the state before it and what must hold after it. The values are
// floats because stamina runs up to 1 in steps of 0.01, while the other attributes are whole
// numbers and are cast to int on the way in.
struct SpendCase {
    const char* name;
    const char* attribute; ///< "accuracy", "interval", "luck" or "stamina"
    float before;
    int freePoints;
    float after;
    int pointsAfter;
    // The button stays visible only while a point is left and the attribute is below its top;
    // either reason alone hides it.
    bool addShownAfter;
};

// The test framework finds this by argument type and prints the case's name in a failure instead
// of the struct's raw bytes.
void PrintTo(const SpendCase& c, std::ostream* os) {
    *os << c.name;
}

// Adds the parameter to the ready fixture, so the spending cases share its scene with the plain
// tests below.
class SpendingPoints : public StatsPanel, public ::testing::WithParamInterface<SpendCase> {};

TEST_P(SpendingPoints, OnePressRaisesTheAttributeByOneStepUpToItsTopAndSpendsOnePoint) {
    const SpendCase& c = GetParam();
    const std::string attribute = c.attribute;
    // Values are set before the panel is shown, so what it displays on opening already matches the
    // case and the press is the one change under test.
    stats->SetFreeScores(c.freePoints);
    if (attribute == "accuracy") stats->Accuracy = int(c.before);
    if (attribute == "interval") stats->SetInterval(int(c.before));
    if (attribute == "luck") stats->SetLuck(int(c.before));
    if (attribute == "stamina") stamina->SetStamina(c.before);
    ShowPanel();

    // Each branch presses its own button and brings the result to a float, so one set of checks
    // serves all four attributes.
    float value = 0;
    dv::GameObject* add = nullptr;
    if (attribute == "accuracy") {
        panel->ButtonAddAccuracy_Click();
        value = float(stats->Accuracy);
        add = panel->accuracyAddButton.Get();
    } else if (attribute == "interval") {
        panel->ButtonAddInterval_Click();
        value = float(stats->Interval());
        add = panel->intervalAddButton.Get();
    } else if (attribute == "luck") {
        panel->ButtonAddLuck_Click();
        value = float(stats->Luck());
        add = panel->luckAddButton.Get();
    } else {
        panel->ButtonAddStamina_Click();
        value = stamina->Stamina();
        add = panel->staminaAddButton.Get();
    }
    // Stamina is a sum of floats, such as 0.5 + 0.01, so it is compared with a small tolerance;
    // whole-number attributes pass the same check exactly.
    EXPECT_NEAR(value, c.after, 1e-5f);
    EXPECT_EQ(stats->FreeScores(), c.pointsAfter);
    EXPECT_EQ(add->ActiveSelf(), c.addShownAfter);
    EXPECT_EQ(panel->scoresCount.Get()->text, "Free points: " + std::to_string(c.pointsAfter));
}

// The cases sit on the limits. At 100 with 3 points the press is ignored and all 3 points stay.
// From 0.995 a full step would give 1.005, so stamina is cut to 1 and the point is still spent.
// With no points, luck stays at 50 although it is far from its top.
INSTANTIATE_TEST_SUITE_P(
    Attributes, SpendingPoints,
    ::testing::Values(SpendCase{"AccuracyReachesItsTop", "accuracy", 99, 1, 100, 0, false},
                      SpendCase{"AccuracyAtItsTopIgnoresThePress", "accuracy", 100, 3, 100, 3, false},
                      SpendCase{"IntervalKeepsItsButtonWhilePointsRemain", "interval", 10, 2, 11, 1, true},
                      SpendCase{"LuckWithoutPointsStays", "luck", 50, 0, 50, 0, false},
                      SpendCase{"StaminaStopsAtOneNotAbove", "stamina", 0.995f, 1, 1.0f, 0, false},
                      SpendCase{"StaminaStepsByAHundredth", "stamina", 0.5f, 2, 0.51f, 1, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StatsPanel, ShowingFillsTheValuesAndHoldsTheGameStillUntilItIsHidden) {
    stats->SetFreeScores(0);
    stats->Accuracy = 40;
    stats->SetMoney(125);
    ShowPanel();
    EXPECT_TRUE(ui->VisiblePlayerStatsScreen());
    EXPECT_TRUE(Duskvane::GameManager::FreezeGame());
    // The bar is filled by the attribute's share of its top: 40 of 100 gives 0.4.
    EXPECT_NEAR(panel->accuracyLineImage.Get()->FillAmount(), 0.4f, 1e-5f);
    EXPECT_EQ(panel->moneyText.Get()->text, "125");
    EXPECT_EQ(panel->levelInfo.Get()->text,
              "Level 1 (0/" + std::to_string(stats->NeedScoresToUpLevel()) + ")");
    // The attributes are not all at their top, accuracy being just 40, so the lack of points is
    // enough to hide the add buttons.
    for (auto* add : {&panel->accuracyAddButton, &panel->intervalAddButton, &panel->luckAddButton,
                      &panel->staminaAddButton})
        EXPECT_FALSE(add->Get()->ActiveSelf()) << "no free points, no add button";
    ui->SetVisiblePlayerStatsScreen(false);
    Frame();
    EXPECT_FALSE(Duskvane::GameManager::FreezeGame());
}

TEST_F(StatsPanel, TheAttributesTabOpensFirstAndTheChosenTabIsKeptBetweenShowings) {
    ShowPanel();
    EXPECT_TRUE(panel->tabStats.Get()->ActiveSelf());
    EXPECT_FALSE(panel->tabSettings.Get()->ActiveSelf());
    EXPECT_EQ(panel->textButtonTabStats.Get()->font, "Bold");
    // False selects the settings tab and true the attributes. The call must switch both contents
    // and both fonts, or two tabs would look chosen together.
    panel->SetTab(false);
    EXPECT_FALSE(panel->tabStats.Get()->ActiveSelf());
    EXPECT_TRUE(panel->tabSettings.Get()->ActiveSelf());
    EXPECT_EQ(panel->textButtonTabStats.Get()->font, "Regular");
    EXPECT_EQ(panel->textButtonTabSettings.Get()->font, "Bold");
    ui->SetVisiblePlayerStatsScreen(false);
    Frame();
    // The panel is hidden and shown, not rebuilt, and showing it must not reset the tab; the
    // attributes tab is just the starting choice.
    ShowPanel();
    EXPECT_TRUE(panel->tabSettings.Get()->ActiveSelf()) << "the settings tab stays open";
}

TEST_F(StatsPanel, SettingButtonsStepThroughTheirValuesAndWrapAround) {
    // The settings are static and can hold values left by another test, so both starting points
    // are set before the panel reads them.
    GameSettings::SetQualityLevel(Duskvane::TypeQualityLevel::Middle);
    GameSettings::SetRotationControll(Duskvane::TypeRotationControll::Touchpad);
    ShowPanel();
    EXPECT_EQ(panel->graphicValue.Get()->text, "Middle");
    // The cycle runs Low, Middle, High and back to Low. Each press stores the level and redraws
    // its label, so no frame is needed before the checks.
    panel->ButtonGraphic_Click();
    EXPECT_EQ(panel->graphicValue.Get()->text, "High");
    panel->ButtonGraphic_Click();
    EXPECT_EQ(panel->graphicValue.Get()->text, "Low") << "High wraps to Low";
    EXPECT_EQ(GameSettings::QualityLevel(), Duskvane::TypeQualityLevel::Low);

    EXPECT_EQ(panel->textRotaionControlButton.Get()->text, "Swipe");
    EXPECT_TRUE(Shown(ui->controllRotationArea));
    // Touchpad is labelled by controlRotationType1, "Swipe", and one press goes to type 0,
    // "Stick". The display must swap the look area for the joystick in the same call, otherwise
    // the player would be left with a control the setting no longer names.
    panel->ButtonRotationControll_Click();
    EXPECT_EQ(panel->textRotaionControlButton.Get()->text, "Stick");
    EXPECT_TRUE(Shown(ui->controllRotationJoystick)) << "the display shows the chosen look control";
    EXPECT_FALSE(Shown(ui->controllRotationArea));
}

TEST_F(StatsPanel, ClosingAppliesTheGraphicsLevelOnlyWhenItDiffersFromTheOneAtOpening) {
    GameSettings::SetQualityLevel(Duskvane::TypeQualityLevel::Middle);
    engine.ActiveScene().CreateGameObject("Quality")->AddComponent<Duskvane::GraphicsQualityManager>();
    // The quality manager gets its first frame before the frame rate is set to -1 below, so
    // anything it applies on starting cannot be taken for work done on closing.
    Frame();
    ShowPanel();
    dv::Application::SetTargetFrameRate(-1); // stays so unless closing applies a level
    // Three presses go full circle from Middle to Middle. The panel must compare the level at
    // closing with the one it had at opening, not note that the button was pressed.
    for (int i = 0; i < 3; ++i)
        panel->ButtonGraphic_Click(); // High, Low and back to Middle
    ui->SetVisiblePlayerStatsScreen(false);
    EXPECT_EQ(dv::Application::TargetFrameRate(), -1) << "the level it had at opening is not applied again";
    // This opening records Middle afresh, so the single press to High is a real difference. No
    // frame runs after hiding, so the rate of 60 has to be set within the hiding call itself.
    ShowPanel();
    panel->ButtonGraphic_Click();
    ui->SetVisiblePlayerStatsScreen(false);
    EXPECT_EQ(dv::Application::TargetFrameRate(), 60) << "High applied on closing";
    // The target frame rate is static too, so it is put back for the tests that follow.
    dv::Application::SetTargetFrameRate(-1);
}

TEST_F(StatsPanel, LeavingForTheMenuWritesTheLeavingSaveThoughThePanelHeldTheGameStill) {
    engine.ActiveScene().CreateGameObject("Story")->AddComponent<Duskvane::StoryManager>();
    engine.ActiveScene().CreateGameObject("Saves")->AddComponent<Duskvane::SaveGameManager>();
    // Lets the story and the save manager start before the panel freezes the game.
    Frame();
    ShowPanel();
    ASSERT_TRUE(Duskvane::GameManager::FreezeGame());
    // A handle yields null once its object is destroyed, so the check after leaving can ask
    // whether the display is gone; the raw pointer in the fixture would dangle by then.
    const dv::Handle<Duskvane::GameUIManager> display(ui); // the game scene goes with the menu's load
    panel->ExitToMenu();
    // The freeze is still on when leaving begins, so saving on this path must not be refused
    // because the game is held still.
    EXPECT_TRUE(std::filesystem::exists(Duskvane::SaveFiles::PathFor(Duskvane::SaveFiles::AutoSaveFileName)));
    EXPECT_FALSE(display.Get()) << "the game left for the menu";
}

} // namespace
