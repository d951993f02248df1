// A game scene for the dialog tests: the real dialog screen from its template, the managers its
// actions reach (game manager, bag, player stats, the display hub, inventory help line), the shipped
// text tables in English, and a character whose dialog is written by the test.
#pragma once

#include "core/GameManager.h"
#include "core/GameSettings.h"
#include "core/MyBehaviour.h"
#include "engine/assets/DataDocument.h"
#include "engine/assets/LoadReport.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Preferences.h"
#include "engine/scene/Templates.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasUpdateSystem.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"
#include "items/InventoryScreen.h"
#include "items/ItemsManager.h"
#include "player/PlayerStats.h"
#include "tests/engine/platform/ScopedEnv.h"
#include "tests/engine/platform/TempDir.h"
#include "text/DialogFile.h"
#include "text/HelpText.h"
#include "text/IDialog.h"
#include "text/ILaunchFromDialog.h"
#include "text/ItemsText.h"
#include "text/LocalizationSavesNames.h"
#include "text/NamesText.h"
#include "text/NotepadText.h"
#include "text/UIText.h"
#include "ui/DialogScreen.h"
#include "ui/GameUIManager.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace DuskvaneTest {

/// A character that talks from a dialog written in the test.
class TestTalker : public Duskvane::MyBehaviour, public Duskvane::IDialog {
public:
    // Nothing to load: DialogScene::Talk writes `phases` directly.
    void LoadDialogPhrases() override {}
    // Reads `phase` anew on each call, so a test that sets it before starting the talk gets the
    // phrases of that phase.
    Duskvane::DialogTypes::DialogPhrase GetDialogPhrase(std::string_view link) const override {
        return Duskvane::DialogFile::FindPhrase(phases, phase, link);
    }
    // Without phases the character has nothing to say and can't be talked to.
    bool CapableDialog() const override { return !phases.empty(); }
    std::string CharacterName() const override { return "Trader"; }
    // The stock that the trading screen opens when a phrase leads to trading.
    std::string TradingSchemaName() const override { return "npc_people_trader"; }

    Duskvane::DialogPhases phases;
    // Index into `phases`, counted from 0.
    int phase = 0;
};

class DialogScene : public ::testing::Test {
protected:
    // The environment variable points to the temporary directory before the body runs; only then
    // are the cached paths and preferences dropped, so what is read next comes from that directory
    // and not from the user's own settings.
    DialogScene() : config("DUSKVANE_CONFIG_DIR", dir.path.string()) {
        dv::Paths::ResetForTests();
        dv::Preferences::ResetInstanceForTests();
        // Set before SetUp adds the text tables, because the tests compare against English texts.
        dv::Preferences::Instance().SetInt(Duskvane::PreferenceKeys::Lang, Duskvane::Language::English);
        // A fixed size gives clicks by widget path the same layout on every machine.
        dv::Screen::SetResolution(1280, 720);
        dv::Time::SetTimeScale(1);
        engine.AddSystem(&events);
        engine.AddSystem(&canvasUpdate);
    }
    // The body runs before the members are destroyed, so the engine and the directory still exist
    // here. Time scale, resolution, preferences and paths are shared by the whole process; a test
    // that ends in the middle of a talk would pass them on to the next one.
    ~DialogScene() override {
        dv::Time::SetTimeScale(1);
        dv::Screen::Reset();
        dv::Preferences::ResetInstanceForTests();
        dv::Paths::ResetForTests();
    }

    // Builds the text tables and managers first and the dialog screen last, so that everything a
    // phrase can act on exists before a talk starts.
    void SetUp() override {
        dv::Scene& scene = engine.ActiveScene();
        dv::GameObject* tables = scene.CreateGameObject("Texts");
        ui = tables->AddComponent<Duskvane::UIText>();
        itemTexts = tables->AddComponent<Duskvane::ItemsText>();
        tables->AddComponent<Duskvane::NamesText>();
        tables->AddComponent<Duskvane::HelpText>();
        tables->AddComponent<Duskvane::NotepadText>();
        tables->AddComponent<Duskvane::LocalizationSavesNames>();
        scene.CreateGameObject("ItemsCollection");
        dv::GameObject* root = scene.CreateGameObject("Player");
        manager = scene.CreateGameObject("GameManager", &root->GetTransform())
                      ->AddComponent<Duskvane::GameManager>();
        items = scene.CreateGameObject("ItemsManager", &root->GetTransform())
                    ->AddComponent<Duskvane::ItemsManager>();
        stats = root->AddComponent<Duskvane::PlayerStats>();
        scene.CreateGameObject("HUD")->AddComponent<Duskvane::GameUIManager>();
        dv::GameObject* inventory = scene.CreateGameObject("Inventory");
        inventoryScreen = inventory->AddComponent<Duskvane::InventoryScreen>();
        dv::GameObject* message = scene.CreateGameObject("Message", &inventory->GetTransform());
        // The inventory is made in code here, so its message line has to be connected by hand.
        // InventoryScreen::ShownHelp is how the tests read it.
        inventoryScreen->inventoryMessage = message->AddComponent<dv::Text>();
        message->SetActive(false);

        ASSERT_TRUE(dv::Templates::Instantiate("UI/DialogScreen"));
        // Asked for only after the template is instantiated, since the screen on it is the
        // instance meant.
        screen = Duskvane::DialogScreen::Instance();
        ASSERT_TRUE(screen);
        talker = scene.CreateGameObject("npc_people_trader")->AddComponent<TestTalker>();
        Frames(1); // the screen hides itself when it first runs
    }

    /// Gives the character the phases of `xml`.
    void Talk(std::string_view xml) {
        dv::LoadReport report;
        dv::DataDocument doc;
        // A failed ASSERT leaves only this function, not the test that called it.
        ASSERT_TRUE(doc.Parse(xml, "DialogsEn/test.xml", report));
        // Cleared first, so a second call replaces the dialog instead of adding to it.
        talker->phases.clear();
        ASSERT_TRUE(Duskvane::DialogFile::Read(doc, talker->phases, report)) << report.ToString();
    }

    // Steps a sixtieth of a second at a time; six frames are a tenth of a second of game time,
    // whatever the real speed.
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            engine.Step(1.0 / 60);
    }

    std::string Ui(std::string_view key) const { return ui->GetTextFromDict(key); }
    // One label for each row, unused ones included as empty strings, so an index here is the same
    // as in AnswerButtons. Each row must have a text below it.
    std::vector<std::string> Labels() const {
        std::vector<std::string> labels;
        for (dv::Button* b : screen->AnswerButtons())
            labels.push_back(b->GetGameObject().GetComponentInChildren<dv::Text>(true)->text);
        return labels;
    }
    // For tests where only the link matters; the history then echoes the word "answer".
    void Choose(std::string link) { screen->OnAnswerCheck({"answer", std::move(link)}); }
    // The id must exist, as the result is dereferenced unchecked. The reference is to the template
    // itself, not to a copy.
    const Duskvane::ItemsManager::Item& Template(std::string_view id) {
        return *Duskvane::ItemsManager::FindItemTemplate(id);
    }

    // The order of these members counts. `dir` comes before `config`, whose constructor needs its
    // path, and the engine comes after the systems it calls, so it is destroyed before them.
    TempDir dir;
    ScopedEnv config;
    dv::EventSystem events; // outlives the engine, which calls it while tearing its scene down
    dv::CanvasUpdateSystem canvasUpdate;
    dv::Engine engine;
    // Plain pointers into the engine's scene, set in SetUp and owned by the scene; they are good
    // only as long as their objects live.
    Duskvane::UIText* ui = nullptr;
    Duskvane::ItemsText* itemTexts = nullptr;
    Duskvane::GameManager* manager = nullptr;
    Duskvane::ItemsManager* items = nullptr;
    Duskvane::PlayerStats* stats = nullptr;
    Duskvane::InventoryScreen* inventoryScreen = nullptr;
    Duskvane::DialogScreen* screen = nullptr;
    TestTalker* talker = nullptr;
};

} // namespace DuskvaneTest
