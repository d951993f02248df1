// The game scene's heads-up display and the one place through which the rest of the game shows the
// action button, messages, bars and the display's screens. Everything it shows is scene data (the
// template "UI/HUD"); a reference left unset there simply shows nothing.
#pragma once

#include "core/DateTime.h"
#include "core/GameDisplay.h"
#include "engine/assets/AssetRef.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector2.h"
#include "engine/scene/Managers.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace dv {
class Animator;
class Button;
class Camera;
class GameObject;
class Image;
class Text;
class Transform;
} // namespace dv

namespace Duskvane {

class GameUIManager : public dv::ComponentT<GameUIManager, GameDisplay> {
public:
    /// What the context action button offers; the value is what scene data and callers pass.
    enum class ActionType { PickItem = 0, Dialog = 1, SearchCorpse = 2, CollectHarvest = 3, CloseHatch = 4 };

    /// The three ring bars are full at this fill: a value v in 0..1 shows as v x 0.334.
    static constexpr float radialProgressBarMaxFill = 0.334f;
    static constexpr float addedScoresShowTime = 2.0f; ///< seconds of scaled time
    static constexpr float newLevelShowTime = 2.0f;    ///< seconds of scaled time
    static constexpr float fpsUpdateInterval = 0.25f;  ///< seconds of real time
    static constexpr const char* saveFieldTemplate = "UI/SaveField";

    static GameUIManager* Instance() { return dv::Managers::Get<GameUIManager>(); }

    /// The label key of an action type ("actionPick", ...), empty for a value outside the table.
    static const char* ActionLabelKey(ActionType type);

    // --- Context action and focus help (called by the targeting and by story triggers) ---

    /// Shows the action button with the type's label; a press plays the type's sound, then runs
    /// `acceptEvent`. Earlier handlers are removed, so a repeat call never stacks presses.
    void ShowActionButton(ActionType type, std::function<void()> acceptEvent);
    /// Shows the focused help line with `message` (the text is only replaced when it differs).
    void ShowHelpFocused(const std::string& message);
    /// Hides the focused help line and the action button.
    void HideHelpFocused();
    bool ActionButtonVisible() const;
    /// Presses the action button as a click would (the E key on desktop does this).
    void PressActionButton();

    // --- Bars and counters ---

    float HealthLineValue() const; ///< the health ring's current fill
    void SetHealthLineValue(float v);
    /// Weapon condition ring: fill = v x 0.334, 0 for v < 0 (no weapon).
    void SetWeaponStateValue(float v) override;
    /// Outfit condition ring: fill = v x 0.334, 0 for v < 0 (no outfit).
    void SetOutfitStateLine(float v) override;
    void SetPlayerLevel(int level);
    /// The ammunition label: empty for no item id, else the count of that ammunition on the belt, in
    /// red when there is none.
    void UpdateCountAmmo(std::string_view itemID) override;
    /// The weapon slot button shows only while both slots hold items; the current slot's label is bold.
    void UpdateSlotButtonVisible() override;
    /// The free-points badge: "+" and the number while the player has unspent points, else hidden.
    void UpdateFreeExperience();
    /// The clock: "HH:mm" and "dd.MM.yyyy".
    void ShowGameTime(const DateTime& time);
    /// ShowGameTime of the scene's clock, on each of its changes.
    void ShowCurrentGameTime();
    /// The player's health on the bar, and the blood overlay at 20 or less (switched only when
    /// that changes).
    void ShowPlayerHealth(int health);
    /// The death screen and the fail event with the story phase and health.
    void ShowPlayerFailed();
    /// The death screen hidden and the respawn event.
    void ShowPlayerRespawned();

    // --- Short messages ---

    /// "addedExperience" with the award (and the bonus in gold) for 2 s of scaled time after the
    /// last award.
    void ShowAddedScoresMessage(int countAdded, int bonusScores);
    /// Starts ShowingNewLevelMessage (once per level gained).
    void ShowNewLevelMessage(int bonusFreeScores);
    /// Shows "newLevel" (with the bonus points) for 2 s of scaled time, then hides the message.
    dv::Routine ShowingNewLevelMessage(int bonusFreeScores);
    /// A random blood mark on the hit overlay and its "Damage" animation (unless already playing).
    void ShowDamageAnimation();

    // --- Show/hide switches ---

    bool BloodHitVisible() const;
    void SetBloodHitVisible(bool visible);
    bool DeadScreenVisible() const;
    void SetDeadScreenVisible(bool visible);
    bool FixPopupVisible() const;
    void SetFixPopupVisible(bool visible) override;
    /// The repair popup's object: the scene data's, else the scene's FixPopup (found once).
    dv::GameObject* FixPopupObject();
    bool VisiblePlayerStatsScreen() const;
    /// Showing is refused while the game is frozen (time scale 0); hiding always works.
    void SetVisiblePlayerStatsScreen(bool visible);
    bool LandedZoneIcon() const;
    void SetLandedZoneIcon(bool visible);
    bool HungerIconVisible() const;
    void SetHungerIconVisible(bool visible);
    /// Plays the notepad button's "Mark" (true) or "Idle" (false) state.
    void SetMarkNotepadButton(bool marked);
    /// Whether the in-game load-game screen is shown (freezing the game is refused meanwhile).
    bool IsLoadGameScreen() const;
    /// Refuses a freeze while the load-game screen is shown.
    void KeepTimeWhileLoadGameScreen(bool& allowed);
    void SetSleepButtonVisible(bool visible);
    void SetUnaviableSleepTextVisible(bool visible);
    /// Shows or hides the weapon-broken message.
    void SetBreakMessageVisible(bool visible) override;
    void SetHelpPointerVisible(bool visible);
    /// Moves the help pointer to `position` (the anchored position in the display's layout).
    void SetHelpPointerScreenPosition(dv::Vector2 position);
    void ShowEndGamePopup();
    void HideEndGamePopup();
    void ShowNotAviableLocationPopup() override;
    void CloseNotAviableLocationPopup();
    void ShowRetentionHungerPopup();
    void HideRetentionHungerPopup();

    // --- Screens ---

    /// Asks before travelling: "jumpToLevelDesc" with the location's name; OK runs `actionSucces`,
    /// cancel unfreezes the game. Freezes the game while it is shown.
    void ShowAcceptJumpToLevel(const std::string& locationName, std::function<void()> actionSucces) override;
    void HideAcceptJumpToLevel() override;
    bool IsDialogVisible() const override;
    /// Freezes the game and lists the saves (not "start" or "autosave"), newest first, by their
    /// localized names and dates; a row loads its save.
    void ShowLoadGameScreen();
    void HideLoadGameScreen();
    /// Deletes every save file and lists again.
    void ButtonClearOldSaves_Click();
    void StartGameClick();
    /// Shows the movement and look controls chosen in the settings, hides the others.
    void SetMovingControlType();
    /// false hides the two movement controls; true shows the chosen ones again.
    void SetMovementControllVisiblity(bool visibility) override;
    void ShowTutorialUIGamepad();
    /// The tutorial button's attention animation; off returns its scale to 1.
    void SetButtonTutorialUIAnimation(bool enabled);
    /// The death screen's reason; a death with a reason is a failure by the story.
    void SetDeadReason(const std::string& reason);
    bool DeadByStory() const { return deadByStory; }
    const std::string& DeadReason() const { return deadReason; }
    void ExitToMenu();
    /// The interface button sound; every popup's button sound goes through here.
    void PlayButtonSound() override;
    void ButtonAttack_Click();
    void ButtonChangeSlot_Click();

    dv::Camera* UICamera() const;
    dv::GameObject* MovementJoystickObject() const override;
    dv::GameObject* RotationJoystickObject() const override;
    dv::GameObject* RotationAreaObject() const override;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    static void Reflect(dv::TypeBuilder<GameUIManager>& b);

    // Scene data.
    dv::Handle<dv::Camera> playerCamera;
    dv::Handle<dv::Camera> uiCamera;
    dv::Handle<dv::Button> actionButton; ///< with a child label named "Text"
    dv::Handle<dv::Button> sleepButton;
    dv::Handle<dv::GameObject> bloodHit; ///< full-screen low-health effect
    dv::Handle<dv::Image> healthLine;    ///< health ring
    dv::Handle<dv::Image> stateLine;     ///< weapon condition ring
    dv::Handle<dv::Image> outfitStateLine;
    dv::Handle<dv::Text> playerLevel;
    dv::Handle<dv::Text> textDate;
    dv::Handle<dv::Text> textTime;
    dv::Handle<dv::Text> helpFocusedAction;
    dv::Handle<dv::Text> sleepText;
    dv::Handle<dv::Text> fpsCount;
    dv::Handle<dv::Text> countAmmo;
    dv::Handle<dv::Text> addedScoresText;
    dv::Handle<dv::Text> textChangeSlotFirst;
    dv::Handle<dv::Text> textChangeSlotSecond;
    dv::Handle<dv::Animator> hitDamageAnim; ///< state "Damage"
    dv::Handle<dv::Image> hitDamageImage;
    std::vector<std::string> bloodMarks; ///< sprite asset paths
    dv::Handle<dv::GameObject> deadScreen;
    dv::Handle<dv::GameObject> deadScreenView;
    dv::Handle<dv::GameObject> landedZone; ///< planting-zone icon
    dv::Handle<dv::GameObject> breakMessage;
    dv::Handle<dv::GameObject> newLevelMessage; ///< with a label
    dv::Handle<dv::GameObject> buttonChangeSlot;
    std::string fontBenderRegular; ///< font names
    std::string fontBenderBold;
    dv::Handle<dv::Animator> notepadMarkAnimator; ///< states "Mark" and "Idle"
    dv::Handle<dv::GameObject> hungerIcon;
    dv::Handle<dv::GameObject> freeExperiencePoints; ///< badge with a label
    dv::Handle<dv::Animator> animatorTutorialButton;
    dv::Handle<dv::GameObject> helpPointer;
    dv::SoundRef audioClipButtonClick;
    dv::SoundRef audioClipPickItem;
    dv::Handle<dv::GameObject> PlayerStatsPanel;
    dv::Handle<dv::GameObject> acceptJumpToLevel; ///< children "Caption", "BtnOk", "BtnCancel"
    dv::Handle<dv::GameObject> fixPopup;
    dv::Handle<dv::GameObject> endGamePopup;
    dv::Handle<dv::GameObject> notAviableLocationPopup;
    dv::Handle<dv::GameObject> tutorialUI;
    dv::Handle<dv::GameObject> screenLoadLevelProgress;
    dv::Handle<dv::GameObject> screenRetentionHunger;
    dv::Handle<dv::GameObject> controllMovementArrows;
    dv::Handle<dv::GameObject> controllMovementJoystick;
    dv::Handle<dv::GameObject> controllRotationJoystick;
    dv::Handle<dv::GameObject> controllRotationArea;
    dv::Handle<dv::GameObject> loadGameScreen;
    dv::Handle<dv::Transform> parentSavesButton;
    dv::Handle<dv::GameObject> savesListPopupGamepadExit;

    // Scene data of this display's own layout: the buttons it binds.
    dv::Handle<dv::Button> attackButton;
    dv::Handle<dv::Button> notepadButton;
    dv::Handle<dv::Button> tutorialButton;
    dv::Handle<dv::Button> newGameButton;
    dv::Handle<dv::Button> clearSavesButton;

    float timerToAddedScores = 0; ///< seconds the experience message still shows

private:
    dv::Routine FirstRun();
    dv::Routine ShowingAddedScores();
    dv::Routine ShowingFps();
    void SetStartScreens();
    void BindButtons();
    void HandleEscape();
    /// Raised by Escape when the first screen in the order applies is the stats panel.
    bool AnyScreenBlocksStatsPanel() const;
    void PlayClip(const dv::SoundRef& clip) const;

    bool addedScoresShowing = false;
    bool deadByStory = false;
    std::string deadReason;
    dv::EventToken gameTimeToken;
};

} // namespace Duskvane
