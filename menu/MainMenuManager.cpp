/*
 * Runs the menu scene: Start wires the buttons to the click methods, which swap popups, open the
 * social page or end in LoadGame. LoadGame checks the save, leaves its path in
 * LoadGameManager::SaveGamePath and starts an asynchronous scene load, which the FollowLoading
 * routine then watches frame by frame. The path is set before the load begins and cleared again
 * when the load fails. Handles are looked up at the moment of use and skipped when empty, so a
 * scene without one of the buttons, popups or the progress bar still works.
 */
#include "menu/MainMenuManager.h"

#include "core/GameSettings.h"
#include "core/GamepadUIList.h"
#include "core/LevelLoading.h"
#include "engine/animation/Animator.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/platform/Device.h"
#include "engine/platform/Preferences.h"
#include "engine/render/RenderAssets.h"
#include "engine/scene/SceneLoadOperation.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "persistence/LoadGameManager.h"
#include "persistence/SaveError.h"
#include "persistence/SaveFiles.h"
#include "services/AnalyticsEventsHelper.h"
#include "services/SocialSitesProvider.h"
#include "services/StoreReviewManager.h"
#include "world/LoadLevelProgress.h"

#include <algorithm>

namespace Duskvane {

void MainMenuManager::Reflect(dv::TypeBuilder<MainMenuManager>& b) {
    b.Field("buttonContinue", &MainMenuManager::buttonContinue)
        .Field("buttonNewGame", &MainMenuManager::buttonNewGame)
        .Field("buttonLoadGame", &MainMenuManager::buttonLoadGame)
        .Field("buttonHelp", &MainMenuManager::buttonHelp)
        .Field("buttonSettings", &MainMenuManager::buttonSettings)
        .Field("buttonVkontakte", &MainMenuManager::buttonVkontakte)
        .Field("loadGamePopup", &MainMenuManager::loadGamePopup)
        .Field("helpPopup", &MainMenuManager::helpPopup)
        .Field("settingsPopup", &MainMenuManager::settingsPopup)
        .Field("loadLevelProgress", &MainMenuManager::loadLevelProgress)
        .Field("mainUiList", &MainMenuManager::mainUiList)
        .Field("skyMaterial", &MainMenuManager::skyMaterial);
}

void MainMenuManager::Start() {
    AnalyticsEventsHelper::Initialize();
    // Puts the time scale back to normal, whatever value it had before the menu opened.
    dv::Time::SetTimeScale(1);
    StartRoutine(TurnSky());
    UpdateVisibilityOfContinueButton();
    SetButtonVkontakteAnimation();
    SendConfigurationEvent();
    // The flag is static, so it can be set before this menu exists. It is cleared before the
    // request, so that the next visit to the menu does not ask again.
    if (NeedsToShowReviewPopup) {
        NeedsToShowReviewPopup = false;
        ShowReviewPopup();
    }
    auto bind = [this](dv::Handle<dv::Button>& button, void (MainMenuManager::*click)()) {
        // The listener copies `click`, because the parameters of bind are gone by the time a
        // button is pressed.
        if (dv::Button* b = button.Get()) b->onClick.AddListener([this, click] { (this->*click)(); });
    };
    bind(buttonContinue, &MainMenuManager::ButtonContinue_Click);
    bind(buttonNewGame, &MainMenuManager::ButtonNewGame_Click);
    bind(buttonLoadGame, &MainMenuManager::ButtonLoadGame_Click);
    bind(buttonHelp, &MainMenuManager::ButtonHelp_Click);
    bind(buttonSettings, &MainMenuManager::ButtonSettings_Click);
    bind(buttonVkontakte, &MainMenuManager::ButtonVkontakte_Click);
}

void MainMenuManager::SendConfigurationEvent() {
    AnalyticsEventsHelper::SendConfigurationEvent(
        AnalyticsEventsHelper::ConfigurationPlaceType::Initial, GameSettings::MovementControl(),
        GameSettings::RotationControll(), GameSettings::SensetivityMovementAndRotation(),
        GameSettings::QualityLevel());
}

void MainMenuManager::ShowReviewPopup() {
    StoreReviewManager::Instance().ShowReviewPopup([] { AnalyticsEventsHelper::SendReviewEvent(); });
}

void MainMenuManager::ButtonVkontakte_Click() {
    const std::string url = SocialSitesProvider::GetInstagramUrlByLanguage();
    if (!dv::Device::OpenURL(url))
        dv::Log::Warning("[MainMenuManager] the social page could not be opened: ", url);
    // SetButtonVkontakteAnimation asks whether this key exists, not what it holds, so storing it
    // is the whole mark, and it has to come before that call. It is stored even when the page did
    // not open.
    dv::Preferences::Instance().SetString(PreferenceKeys::ButtonVkontaktePressed, "");
    SetButtonVkontakteAnimation();
}

void MainMenuManager::SetButtonVkontakteAnimation() {
    dv::Button* button = buttonVkontakte.Get();
    if (!button) return;
    const bool pressed = dv::Preferences::Instance().HasKey(PreferenceKeys::ButtonVkontaktePressed);
    if (dv::Animator* animator = button->GetGameObject().GetComponent<dv::Animator>())
        animator->Play(pressed ? "Idle" : "Attention");
    // The switch to "Idle" can come at any point of the other animation, so the scale is set
    // outright.
    if (pressed) button->GetGameObject().GetTransform().SetLocalScale(dv::Vector3::one());
}

// `t` is the part of a full turn done so far: at 0.005 turns per second it is 0.25 after 50
// seconds, which gives 90 degrees. Without the material the loop does not begin and the routine
// ends at once.
dv::Routine MainMenuManager::TurnSky() {
    std::shared_ptr<dv::Material> sky = dv::RenderAssets::FindMaterial(skyMaterial);
    float t = 0;
    while (sky) {
        t += skyTurnsPerSecond * dv::Time::DeltaTime();
        // The frame that passes the end may bring `t` to 1.0001; the clamp holds it at 360
        // degrees, which looks the same as 0, and the next line starts the new turn from 0.
        sky->SetFloat("_Rotation", std::clamp(t, 0.0f, 1.0f) * 360.0f);
        if (t > 1) t = 0;
        co_await dv::WaitNextFrame();
    }
}

// Looks at the saves on the device on each call and can both show and hide the button, so it may
// be called again whenever the saves may have changed.
void MainMenuManager::UpdateVisibilityOfContinueButton() {
    if (dv::Button* b = buttonContinue.Get())
        b->GetGameObject().SetActive(!SaveFiles::GetSavesFromDevice().empty());
}

void MainMenuManager::ButtonContinue_Click() {
    // The newest save may have gone since the menu opened: then there is nothing to continue.
    if (std::optional<std::filesystem::path> last = SaveFiles::GetLastSaveName())
        LoadGame(last->string());
    else
        UpdateVisibilityOfContinueButton();
}

void MainMenuManager::ButtonNewGame_Click() {
    try {
        // A new game is first written as a save and then loaded like any other, so it shares the
        // whole path of LoadGame. The catch is for the writing: LoadGame deals with a save that
        // fails its check itself and returns false.
        LoadGame(SaveFiles::WriteNewGame().string());
    } catch (const SaveError& e) {
        dv::Log::Error("[MainMenuManager] cannot start a new game: ", e.what());
    }
}

void MainMenuManager::ButtonLoadGame_Click() {
    ShowPopup(loadGamePopup.Get());
}
void MainMenuManager::ButtonHelp_Click() {
    ShowPopup(helpPopup.Get());
}
void MainMenuManager::ButtonSettings_Click() {
    ShowPopup(settingsPopup.Get());
}

// Closing everything first keeps at most one of the three popups open. A null popup still closes
// the others, and one that is already open is switched off and on again.
void MainMenuManager::ShowPopup(dv::GameObject* popup) {
    DisableAllPopups();
    if (popup) popup->SetActive(true);
}

void MainMenuManager::DisableAllPopups() {
    for (dv::GameObject* popup : {loadGamePopup.Get(), helpPopup.Get(), settingsPopup.Get()})
        if (popup) popup->SetActive(false);
    if (LoadLevelProgress* progress = loadLevelProgress.Get()) progress->SetVisible(false);
}

// True means that loading has been started, not that it has succeeded: a failure after that is
// handled in FollowLoading. A refused save returns before SaveGamePath is touched.
bool MainMenuManager::LoadGame(const std::string& path) {
    std::string levelName;
    try {
        // The whole save is checked here, so that a damaged one is refused in the menu, not
        // after the location has loaded.
        levelName = LoadGameManager::CheckedLocation(path);
    } catch (const SaveError& e) {
        dv::Log::Error("[MainMenuManager] cannot load the save: ", e.what());
        // The log gets the error's own text, while the listeners get the one FailureText makes of
        // it.
        LevelLoading::OnLoadingFailed.Invoke(LoadGameManager::FailureText(e));
        return false;
    }
    // Set before the load starts, since the loader of the new location takes the path from here.
    LoadGameManager::SaveGamePath = path;
    if (LoadLevelProgress* progress = loadLevelProgress.Get()) {
        progress->SetVisible(true);
        progress->SetLoadProgress(0);
    }
    StartRoutine(FollowLoading(dv::SceneManager::LoadSceneAsync(levelName)));
    return true;
}

// The operation is taken by value so that the routine holds its own share of it across the waits;
// a reference could outlive the caller's pointer. A null operation skips the loop and is treated
// as a failed load.
dv::Routine MainMenuManager::FollowLoading(std::shared_ptr<const dv::SceneLoadOperation> operation) {
    while (operation && !operation->IsDone()) {
        // Looked up again each frame, because the bar may disappear between two waits.
        if (LoadLevelProgress* progress = loadLevelProgress.Get())
            progress->SetLoadProgress(operation->Progress());
        co_await dv::WaitNextFrame();
    }
    // An operation can be done without its scene having been activated, so IsDone alone does not
    // prove success.
    if (!operation || !operation->Activated()) {
        dv::Log::Error("[MainMenuManager] the location could not be loaded");
        // Leaves no path behind that a later scene load could take for its own, and the hidden bar
        // gives the menu back to the player.
        LoadGameManager::SaveGamePath.clear();
        if (LoadLevelProgress* progress = loadLevelProgress.Get()) progress->SetVisible(false);
    }
}

} // namespace Duskvane
