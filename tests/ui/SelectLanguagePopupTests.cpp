// The language choice: a row per offered language in their order, the current one highlighted,
// and a click that reloads the texts only for another language and then tells the opener.
#include "core/GameSettings.h"
#include "engine/core/Engine.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Preferences.h"
#include "engine/scene/Templates.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tests/engine/platform/LogCapture.h"
#include "tests/engine/platform/ScopedEnv.h"
#include "tests/engine/platform/TempDir.h"
#include "text/UIText.h"
#include "ui/SelectLanguagePopup.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using namespace Duskvane;
using Duskvane::UI::SelectLanguagePopup;

// Runs the language popup from its shipped template against real texts and preferences kept in a
// temporary directory. A click goes through a row's button to the popup, which changes the
// setting, has UIText reload and then calls the opener's callback. Two counters tell these effects
// apart: one for the reload event and one for the callback. English is stored before the popup is
// created, so row 1 starts as the current one.
class LanguagePopup : public ::testing::Test {
protected:
    // The members are built before this body, so the variable already points at the temporary
    // directory when the paths and preferences are reset. The language is written after the reset,
    // or it would be lost with the old instance.
    LanguagePopup() : config("DUSKVANE_CONFIG_DIR", dir.path.string()) {
        dv::Paths::ResetForTests();
        dv::Preferences::ResetInstanceForTests();
        dv::Preferences::Instance().SetInt(PreferenceKeys::Lang, Language::English);
    }
    // Members are destroyed after this body, so the directory and the variable are still in place
    // during the resets.
    ~LanguagePopup() override {
        dv::Preferences::ResetInstanceForTests();
        dv::Paths::ResetForTests();
    }
    void SetUp() override {
        ui = engine.ActiveScene().CreateGameObject("Texts")->AddComponent<UIText>();
        dv::GameObject* object = dv::Templates::Instantiate("UI/Popups/SelectLanguagePopup");
        ASSERT_TRUE(object);
        popup = object->GetComponent<SelectLanguagePopup>();
        ASSERT_TRUE(popup);
        popup->Initialize([this] {
            // Counted before the throw, so the failing case can still tell that the callback was
            // reached.
            ++updates;
            if (throwInCallback) throw std::runtime_error("the opener failed");
        });
        // Subscribed last, so that text loading during the setup is not counted as a reload.
        ui->EventUpdateByNewLanguage.Add([this] { ++reloads; });
    }
    dv::Color Background(int row) const {
        return popup->Rows().at(size_t(row)).object.Get()->GetComponent<dv::Image>()->color;
    }
    std::string Label(int row) const {
        return popup->Rows().at(size_t(row)).object.Get()->GetComponentInChildren<dv::Text>()->text;
    }
    void Click(int row) {
        popup->Rows().at(size_t(row)).object.Get()->GetComponent<dv::Button>()->onClick.Invoke();
    }

    // The order matters: the variable takes its value from the directory, and the engine, declared
    // after both, is destroyed before them.
    TempDir dir;
    ScopedEnv config;
    dv::Engine engine;
    UIText* ui = nullptr;
    SelectLanguagePopup* popup = nullptr;
    int updates = 0, reloads = 0;
    bool throwInCallback = false;
};

TEST_F(LanguagePopup, ListsTheOfferedLanguagesInOrderWithTheCurrentOneHighlighted) {
    ASSERT_EQ(popup->Rows().size(), 4u);
    // Each language is named in itself, so the labels do not depend on the current language,
    // English here.
    const char* names[] = {"Русский", "English", "Deutsch", "Українська"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(popup->Rows()[size_t(i)].language, GameSettings::AviableLanguages[size_t(i)]);
        EXPECT_EQ(Label(i), names[i]);
        EXPECT_EQ(Background(i),
                  i == 1 ? popup->activeLanguageBackground : popup->notActiveLanguageBackground);
    }
}

TEST_F(LanguagePopup, TheSelectedLanguageReloadsNothingAndTellsNobody) {
    Click(1);
    EXPECT_EQ(reloads, 0);
    EXPECT_EQ(updates, 0);
}

TEST_F(LanguagePopup, AnotherLanguageReloadsTheTextsMovesTheHighlightAndTellsTheOpener) {
    Click(2);
    EXPECT_EQ(GameSettings::CurrentLanguage(), Language::German);
    EXPECT_EQ(reloads, 1);
    EXPECT_EQ(updates, 1);
    // A German text proves that the dictionary itself was replaced, not just the stored setting.
    EXPECT_EQ(ui->GetTextFromDict("playerName"), "Du");
    EXPECT_EQ(Background(1), popup->notActiveLanguageBackground);
    EXPECT_EQ(Background(2), popup->activeLanguageBackground);
}

// The exception must not escape from the click, or the test would end there. The language is
// already Russian when the opener fails, and the switch is not undone.
TEST_F(LanguagePopup, AFailingOpenerIsReportedAndThePopupStays) {
    throwInCallback = true;
    LogCapture log;
    Click(0);
    EXPECT_EQ(updates, 1);
    EXPECT_GE(log.Count(dv::LogLevel::Error, "the opener failed"), 1);
    EXPECT_EQ(GameSettings::CurrentLanguage(), Language::Russian);
    EXPECT_TRUE(popup->GetGameObject().ActiveInHierarchy());
}

} // namespace
