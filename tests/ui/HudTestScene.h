// A game scene with the display's parts made in code: the managers it talks to (game manager,
// interface texts, save names) and a GameUIManager whose every widget is a plain object, so that a
// test reads what the player would see from the objects' activity and labels.
#pragma once

#include "core/GameManager.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Preferences.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/engine/platform/ScopedEnv.h"
#include "tests/engine/platform/TempDir.h"
#include "text/LocalizationSavesNames.h"
#include "text/UIText.h"
#include "ui/GameUIManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace DuskvaneTest {

// Gives a test an engine whose settings and data live in a temporary folder, and a display wired
// by hand without a scene file. The constructor points the environment at that folder and clears
// global state, then SetUp builds the managers, the player and a sleeping display whose widgets
// are plain children. A derived fixture can add its own components to the display before Open
// wakes it. After that, Frame and Run move the game on, and Shown tells whether a widget is
// visible.
class HudScene : public ::testing::Test {
protected:
    HudScene()
        : config("DUSKVANE_CONFIG_DIR", dir.path.string()), data("DUSKVANE_DATA_DIR", dir.path.string()) {
        // The members are already built when this body runs, so the environment variables name the
        // temporary folder before the cached paths and preferences are dropped. Resetting earlier
        // could let the old folders be read again.
        dv::Paths::ResetForTests();
        dv::Preferences::ResetInstanceForTests();
        dv::Time::SetTimeScale(1); // the time scale is global: an earlier test may have frozen it
    }
    // This body runs before the members are destroyed, and those go in reverse order of
    // declaration: the engine first, the folder last. The global state is reset here so that the
    // next test does not inherit it.
    ~HudScene() override {
        dv::Time::SetTimeScale(1);
        dv::Preferences::ResetInstanceForTests();
        dv::Paths::ResetForTests();
    }

    void SetUp() override {
        dv::Scene& scene = engine.ActiveScene();
        dv::GameObject* managers = scene.CreateGameObject("Managers");
        player = scene.CreateGameObject("Player");
        scene.CreateGameObject("GameManager", &player->GetTransform())->AddComponent<Duskvane::GameManager>();
        texts = managers->AddComponent<Duskvane::UIText>();
        // The assignment replaces the whole table, so a test that reads a label with another key
        // must add its entry here. The {0} marks the place of a value, as in "Experience +{0}".
        texts->textForCurrentLanguage = {
            {"actionPick", "Pick up"},         {"actionSpeak", "Talk"},
            {"actionSearch", "Search"},        {"actionCollect", "Collect"},
            {"actionCloseHatch", "Close"},     {"addedExperience", "Experience +{0}"},
            {"newLevel", "New level!"},        {"newLevelBonusFreeScores", "points"},
            {"jumpToLevelDesc", "Go to {0}?"}, {"l3_swamp", "the swamp"}};
        saveNames = managers->AddComponent<Duskvane::LocalizationSavesNames>();

        hud = scene.CreateGameObject("HUD", nullptr, std::make_unique<dv::RectTransform>());
        hud->SetActive(false); // wired first, woken as a scene file would be
        ui = hud->AddComponent<Duskvane::GameUIManager>();
        dv::GameObject* action = Widget("ActionButton");
        ui->actionButton = action->AddComponent<dv::Button>();
        actionLabel = Widget("Text", action)->AddComponent<dv::Text>();
        ui->helpFocusedAction = Widget("HelpFocused")->AddComponent<dv::Text>();
        ui->addedScoresText = Widget("AddedScores")->AddComponent<dv::Text>();
        ui->newLevelMessage = Widget("NewLevel");
        newLevelLabel = Widget("Label", ui->newLevelMessage.Get())->AddComponent<dv::Text>();
        ui->countAmmo = Widget("CountAmmo")->AddComponent<dv::Text>();
        ui->healthLine = Widget("HealthLine")->AddComponent<dv::Image>();
        ui->fpsCount = Widget("Fps")->AddComponent<dv::Text>();
        ui->textTime = Widget("Time")->AddComponent<dv::Text>();
        ui->textDate = Widget("Date")->AddComponent<dv::Text>();
        // These fields all receive objects named "Screen", so a test must reach them through the
        // fields and not by name. They start hidden, which lets a test see that the display itself
        // switched one on.
        for (auto* screen :
             {&ui->PlayerStatsPanel, &ui->deadScreen, &ui->loadGameScreen, &ui->fixPopup, &ui->tutorialUI,
              &ui->screenLoadLevelProgress, &ui->controllMovementArrows, &ui->controllMovementJoystick,
              &ui->controllRotationJoystick, &ui->controllRotationArea})
            *screen = Hidden(Widget("Screen"));
        // This must follow the loop above, which fills loadGameScreen. With a null parent, Widget
        // would quietly hang the object on the display itself.
        ui->parentSavesButton = &Widget("Saves", ui->loadGameScreen.Get())->GetTransform();
        dv::GameObject* confirm = Widget("AcceptJumpToLevel");
        ui->acceptJumpToLevel = confirm;
        caption = Widget("Caption", confirm)->AddComponent<dv::Text>();
        ok = Widget("BtnOk", confirm)->AddComponent<dv::Button>();
        cancel = Widget("BtnCancel", confirm)->AddComponent<dv::Button>();
    }

    /// Wakes the display and runs its first frame.
    void Open() {
        hud->SetActive(true);
        Frame();
    }

    static dv::GameObject* Hidden(dv::GameObject* object) {
        object->SetActive(false);
        return object;
    }

    // A null parent means the display, so hud must exist before the first call. The object gets a
    // RectTransform because the interface code lays it out as a rectangle.
    dv::GameObject* Widget(const char* name, dv::GameObject* parent = nullptr) {
        return engine.ActiveScene().CreateGameObject(name, &(parent ? parent : hud)->GetTransform(),
                                                     std::make_unique<dv::RectTransform>());
    }

    void Frame(double seconds = 1.0 / 60.0) { engine.Step(seconds); }
    /// Runs frames of 0.1 s until `seconds` have passed.
    void Run(double seconds) {
        // The count is rounded to the nearest tenth of a second: 0.25 gives int(3.0), three
        // frames, while 0.04 gives int(0.9), no frame at all.
        for (int i = 0; i < int(seconds * 10 + 0.5); ++i)
            Frame(0.1);
    }

    // Activity is read through the parents too, so an active widget under a sleeping display or a
    // hidden screen does not count as shown. Null counts as not shown.
    static bool Shown(const dv::GameObject* object) { return object && object->ActiveInHierarchy(); }
    template <class T> static bool Shown(const dv::Handle<T>& h) {
        // A handle to a component has no activity of its own to ask here, so the object that
        // carries it is asked instead.
        if constexpr (std::is_same_v<T, dv::GameObject>)
            return Shown(h.Get());
        else
            return h.Get() && Shown(&h.Get()->GetGameObject());
    }

    // The order of these members matters: the folder must exist before the variables that name it,
    // and both must be there before the engine is built.
    TempDir dir;
    ScopedEnv config;
    ScopedEnv data;
    dv::Engine engine;
    dv::GameObject* player = nullptr;
    dv::GameObject* hud = nullptr;
    Duskvane::UIText* texts = nullptr;
    Duskvane::LocalizationSavesNames* saveNames = nullptr;
    Duskvane::GameUIManager* ui = nullptr;
    dv::Text* actionLabel = nullptr;
    dv::Text* newLevelLabel = nullptr;
    dv::Text* caption = nullptr;
    dv::Button* ok = nullptr;
    dv::Button* cancel = nullptr;
};

} // namespace DuskvaneTest
