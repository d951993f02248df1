// The main menu: the continue button, new game, help numbering, the review after the end and the
// lock screen.
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Preferences.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "menu/HelpPopup.h"
#include "menu/LockScreen.h"
#include "menu/MainMenuManager.h"
#include "persistence/LoadGameManager.h"
#include "persistence/SaveFiles.h"
#include "services/StoreReviewManager.h"
#include "tests/engine/platform/TempDir.h"
#include "tests/services/AnalyticsTestSupport.h"

#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>

using namespace Duskvane;

namespace {

// Builds a menu manager and one button by hand in the engine's active scene, calls their methods
// directly and checks what they leave in save files, preferences and static fields. SetUp points
// both folders at a temporary directory before the menu is made, and TearDown puts back the
// folders, the preferences and the static save path so that the next test starts clear. Only the
// review test steps the engine, because there the menu's start is what is being checked.
class Menu : public ::testing::Test {
protected:
    void SetUp() override {
        dv::Paths::SetDataDirOverride(dir.path);
        dv::Paths::SetConfigDirOverride(dir.path);
        dv::Preferences::ResetInstanceForTests();
        menu = engine.ActiveScene().CreateGameObject("Menu")->AddComponent<MainMenuManager>();
        continueButton = engine.ActiveScene().CreateGameObject("BtnContinue")->AddComponent<dv::Button>();
        menu->buttonContinue = continueButton;
    }
    void TearDown() override {
        // This static outlives the fixture. The new-game test leaves a path in it, and the
        // unreadable-save test expects it to be empty.
        LoadGameManager::SaveGamePath.clear();
        dv::Preferences::ResetInstanceForTests();
        dv::Paths::SetDataDirOverride({});
        dv::Paths::SetConfigDirOverride({});
    }
    TempDir dir;
    // Declared after the directory, so it is destroyed first, while its folder still exists.
    dv::Engine engine;
    MainMenuManager* menu = nullptr;
    dv::Button* continueButton = nullptr;
};

TEST_F(Menu, ContinueShowsOnlyWhenAPlayerSaveExists) {
    struct Case {
        const char* file;
        bool shown;
    };
    // The files pile up from case to case: by the third, start.xml and autosave.xml are both
    // there, so it is the added afterPlanting.xml that brings the button out.
    for (const Case& c :
         {Case{"start.xml", false}, Case{"autosave.xml", false}, Case{"afterPlanting.xml", true}}) {
        std::filesystem::create_directories(SaveFiles::SavesDir());
        std::ofstream(SaveFiles::SavesDir() / c.file) << "x";
        menu->UpdateVisibilityOfContinueButton();
        EXPECT_EQ(continueButton->GetGameObject().ActiveSelf(), c.shown) << c.file;
    }
}

TEST_F(Menu, NewGameWritesAFreshStartAndLeavesItForTheForestsLoader) {
    std::filesystem::create_directories(SaveFiles::SavesDir());
    // Text that cannot be read as a save, so the successful read below proves the file was
    // replaced and not kept.
    std::ofstream(SaveFiles::SavesDir() / "start.xml") << "an old, damaged start";
    menu->ButtonNewGame_Click();
    const auto start = SaveFiles::SavesDir() / "start.xml";
    EXPECT_EQ(SaveFiles::Read(start).world.loc, "l2_forest");
    EXPECT_EQ(LoadGameManager::SaveGamePath, start.string());
}

TEST_F(Menu, AnUnreadableSaveKeepsTheMenu) {
    std::filesystem::create_directories(SaveFiles::SavesDir());
    std::ofstream(SaveFiles::SavesDir() / "broken.xml") << "not a save";
    EXPECT_FALSE(menu->LoadGame((SaveFiles::SavesDir() / "broken.xml").string()));
    EXPECT_TRUE(LoadGameManager::SaveGamePath.empty());
}

TEST_F(Menu, HelpArticlesAreSuggestedInTurnAndWrapAfterSeven) {
    std::vector<int> seen;
    // Eight calls, one more than there are articles, so the last has to come round to 1.
    for (int i = 0; i < 8; ++i)
        seen.push_back(HelpPopup::nextArticleNumber());
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 1}));
    dv::Preferences::Instance().SetInt("helpPopupNumber", 42); // an edited preferences file
    EXPECT_EQ(HelpPopup::nextArticleNumber(), 1);
}

TEST_F(Menu, AFinishedGameAsksForAReviewAtTheNextMenuStartOnly) {
    auto service = std::make_shared<DuskvaneTest::RecordingAnalyticsService>();
    AnalyticsEventsHelper::ResetForTests();
    AnalyticsEventsHelper::InitializeWith(DuskvaneTest::FinishedCheck(service));
    GameSettings::SetCurrentLanguage(Language::Russian);
    int asked = 0;
    // Stands in for the real review flow and reports completion at once with an empty string.
    StoreReviewManager::Instance().reviewFlow = [&asked](auto done) {
        ++asked;
        done("");
    };
    MainMenuManager::NeedsToShowReviewPopup = true;
    engine.Step(1.0 / 60); // the menu starts
    // A second manager gets a start of its own; the count must stay at one because the first start
    // cleared the static flag.
    auto* again = engine.ActiveScene().CreateGameObject("MenuAgain")->AddComponent<MainMenuManager>();
    engine.Step(1.0 / 60); // a later start, the flag spent
    EXPECT_NE(again, nullptr);
    EXPECT_FALSE(MainMenuManager::NeedsToShowReviewPopup);
    EXPECT_EQ(asked, 1);
    const std::vector<std::string> names = service->EventNames();
    EXPECT_EQ(std::count(names.begin(), names.end(), "review"), 1);
    // the menu's review is not the story's: it leaves the two-hour mark alone
    EXPECT_EQ(dv::Preferences::Instance().GetString(StoreReviewManager::lastDateOfReviewShowPreferenceKey),
              "");
    // The singleton outlives this test, and the flow refers to the local counter.
    StoreReviewManager::Instance().reviewFlow = nullptr;
    AnalyticsEventsHelper::ResetForTests();
}

TEST_F(Menu, TheLockScreenOpensOnlyForTheExactCode) {
    auto* overlay = engine.ActiveScene().CreateGameObject("Lock");
    auto* lock = overlay->AddComponent<LockScreen>();
    auto* field = engine.ActiveScene().CreateGameObject("Field")->AddComponent<dv::InputField>();
    lock->field = field;
    // Nothing, other capitals and a trailing space: the comparison neither ignores case nor trims.
    for (const char* wrong : {"", "MapleDuck", "mapleduck "}) {
        field->SetText(wrong);
        lock->ButtonEnter_Click();
        EXPECT_TRUE(overlay->ActiveSelf()) << wrong;
    }
    field->SetText("mapleduck");
    lock->ButtonEnter_Click();
    EXPECT_FALSE(overlay->ActiveSelf());
}

} // namespace
