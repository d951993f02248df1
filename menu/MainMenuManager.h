// The main menu: continue the newest save, start a new game, pick a save, help, settings and the
// social page; its sky turns once every 200 seconds. Starting a game reads the save's location,
// leaves the save path for that location's loader and loads the location with a progress bar.
#pragma once

#include "core/MyBehaviour.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/core/Routine.h"
#include "engine/scene/Managers.h"

#include <string>

namespace dv {
class Button;
class GameObject;
class SceneLoadOperation;
} // namespace dv

namespace Duskvane {

class GamepadUIList;
class LoadLevelProgress;

class MainMenuManager : public dv::ComponentT<MainMenuManager, MyBehaviour> {
public:
    static constexpr float skyTurnsPerSecond = 0.005f;

    static MainMenuManager* Instance() { return dv::Managers::Get<MainMenuManager>(); }
    static inline bool NeedsToShowReviewPopup = false;

    dv::Handle<dv::Button> buttonContinue;
    dv::Handle<dv::Button> buttonNewGame;
    dv::Handle<dv::Button> buttonLoadGame;
    dv::Handle<dv::Button> buttonHelp;
    dv::Handle<dv::Button> buttonSettings;
    dv::Handle<dv::Button>
        buttonVkontakte; ///< the social button; an Animator on it plays "Attention" or "Idle"
    dv::Handle<dv::GameObject> loadGamePopup;
    dv::Handle<dv::GameObject> helpPopup;
    dv::Handle<dv::GameObject> settingsPopup;
    dv::Handle<LoadLevelProgress> loadLevelProgress;
    dv::Handle<GamepadUIList> mainUiList; ///< the main buttons worked with a gamepad
    std::string skyMaterial;              ///< material asset of the turning sky

    void ButtonContinue_Click();
    void ButtonNewGame_Click();
    void ButtonLoadGame_Click();
    void ButtonHelp_Click();
    void ButtonSettings_Click();
    /// Opens the maker's social page through the device and stops the button's attention animation for good.
    void ButtonVkontakte_Click();

    /// Reads the save's location and loads it; false (logged, the menu stays) when the file cannot
    /// be read, names no location or a location without a scene.
    bool LoadGame(const std::string& path);
    void DisableAllPopups();
    void UpdateVisibilityOfContinueButton();
    /// The attention animation runs until the social button was used once; then it is still, at scale 1.
    void SetButtonVkontakteAnimation();
    /// The configuration event from the menu's start, with the settings as they are now.
    static void SendConfigurationEvent();
    /// Asks the store for a review (the player finished the game); a review given sends its event.
    void ShowReviewPopup();

    void Start() override;
    static void Reflect(dv::TypeBuilder<MainMenuManager>& b);

private:
    dv::Routine TurnSky();
    dv::Routine FollowLoading(std::shared_ptr<const dv::SceneLoadOperation> operation);
    void ShowPopup(dv::GameObject* popup);
};

} // namespace Duskvane
