// The pause screen: the player's attributes, where free points are spent, and the settings (music,
// graphics, language, aim assistance, look control, sensitivity), with a quick save and the way
// back to the menu, which saves first. The game stands still while it shows.
#pragma once

#include "core/GameSettings.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/core/Object.h"
#include "ui/ScreenPopup.h"

#include <string>

namespace dv {
class Button;
class GameObject;
class Image;
class Text;
} // namespace dv

namespace Duskvane {

class PlayerStatsPanel : public dv::ComponentT<PlayerStatsPanel, UI::ScreenPopup> {
public:
    static constexpr float staminaStep = 0.01f; ///< stamina one point buys
    static constexpr int attributeMax = 100;

    /// Opens the attributes tab (true) or the settings tab (false); an open tab stays as it is.
    void SetTab(bool stats);
    void OpenStatsTab() { SetTab(true); }
    void OpenSettingsTab() { SetTab(false); }
    bool StatsTabOpened() const { return statsTabOpened; }

    void ButtonAddAccuracy_Click();
    void ButtonAddInterval_Click();
    void ButtonAddLuck_Click();
    void ButtonAddStamina_Click();
    void ButtonMusic_Click();
    void ButtonGraphic_Click();
    void ButtonLanguage_Click();
    void ButtonAutoaim_Click();
    void ButtonRotationControll_Click();
    void ButtonSensetivityMode_Click();
    void ButtonSaveGame_Click();
    /// Saves the game as the leaving save, then loads the main menu.
    void ExitToMenu();

    /// The attribute bars, the add buttons, the level, free points and money.
    void SetStatsValues();
    /// The settings' labels from the stored settings.
    void FillSettings();
    /// One free point spent: the badge on the display and the values follow.
    void ReduceFreeScores();
    void SendConfigurationAnalytics();

    void Awake() override;

    static void Reflect(dv::TypeBuilder<PlayerStatsPanel>& b);

    // Scene data.
    dv::Handle<dv::Text> levelInfo;
    dv::Handle<dv::Text> scoresCount;
    dv::Handle<dv::Text> moneyText;
    dv::Handle<dv::GameObject> tabStats;
    dv::Handle<dv::GameObject> tabSettings;
    dv::Handle<dv::Text> textButtonTabStats;
    dv::Handle<dv::Text> textButtonTabSettings;
    std::string fontRegular; ///< font names
    std::string fontBold;
    dv::Handle<dv::Image> healthLineImage;
    dv::Handle<dv::Image> agilityLineImage;
    dv::Handle<dv::Image> satietyLineImage; ///< shown as laid out; nothing fills it
    dv::Handle<dv::Image> accuracyLineImage;
    dv::Handle<dv::Image> intervalLineImage;
    dv::Handle<dv::Image> luckLineImage;
    dv::Handle<dv::Image> staminaLineImage;
    dv::Handle<dv::GameObject> accuracyAddButton;
    dv::Handle<dv::GameObject> intervalAddButton;
    dv::Handle<dv::GameObject> luckAddButton;
    dv::Handle<dv::GameObject> staminaAddButton;
    dv::Handle<dv::Text> musicValue;
    dv::Handle<dv::Text> graphicValue;
    dv::Handle<dv::Text> languageValue;
    dv::Handle<dv::Text> textAutoaimButton;
    dv::Handle<dv::Text> textRotaionControlButton;
    dv::Handle<dv::Text> textSensitivityMode;

    // The buttons this panel binds (each named as its handler).
    dv::Handle<dv::Button> buttonTabStats;
    dv::Handle<dv::Button> buttonTabSettings;
    dv::Handle<dv::Button> buttonMusic;
    dv::Handle<dv::Button> buttonGraphic;
    dv::Handle<dv::Button> buttonLanguage;
    dv::Handle<dv::Button> buttonAutoaim;
    dv::Handle<dv::Button> buttonRotationControll;
    dv::Handle<dv::Button> buttonSensetivityMode;
    dv::Handle<dv::Button> buttonSaveGame;
    dv::Handle<dv::Button> buttonExitToMenu;

    TypeQualityLevel graphicLevelWhenOpen = TypeQualityLevel::Middle;
    bool statsTabOpened = false;

protected:
    void OnShow() override;
    void OnHide() override;

private:
    void BindButtons();
    bool bound = false;
};

} // namespace Duskvane
