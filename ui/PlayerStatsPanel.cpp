/*
 * Draws the player's attributes and the game settings on two tabs and applies the clicks made
 * there. A click writes to PlayerStats or the settings first, and the bars and labels are then
 * filled again from what was stored. Both tabs are filled each time the panel is shown. Attribute
 * clicks end in ReduceFreeScores, which takes the point and redraws; setting clicks tell the
 * managers concerned, redraw and, for some settings, report the new configuration. Hiding the
 * panel compares the graphics level with the one noted on opening.
 */
#include "ui/PlayerStatsPanel.h"

#include "core/AudioManager.h"
#include "core/GraphicsQualityManager.h"
#include "core/SettingsChoices.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "persistence/SaveGameManager.h"
#include "player/MoveControl.h"
#include "player/PlayerStats.h"
#include "player/StaminaParameter.h"
#include "services/AnalyticsEventsHelper.h"
#include "text/UIText.h"
#include "ui/GameUIManager.h"
#include "ui/PopupManager.h"
#include "ui/SelectLanguagePopup.h"
#include "ui/UiTexts.h"

#include <string>

namespace Duskvane {

namespace {

void SetFill(dv::Image* bar, float fill) {
    if (bar) bar->SetFillAmount(fill);
}

// The state is compared first, so a redraw that changes nothing does not switch the object again.
// The object's own flag counts, not whether its parents are shown.
void SetShown(dv::GameObject* object, bool shown) {
    if (object && object->ActiveSelf() != shown) object->SetActive(shown);
}

void SetLabel(dv::Text* label, const std::string& text) {
    if (label) label->text = text;
}

} // namespace

void PlayerStatsPanel::Reflect(dv::TypeBuilder<PlayerStatsPanel>& b) {
    b.Inherit<UI::ScreenPopup>()
        .Field("levelInfo", &PlayerStatsPanel::levelInfo)
        .Field("scoresCount", &PlayerStatsPanel::scoresCount)
        .Field("moneyText", &PlayerStatsPanel::moneyText)
        .Field("tabStats", &PlayerStatsPanel::tabStats)
        .Field("tabSettings", &PlayerStatsPanel::tabSettings)
        .Field("textButtonTabStats", &PlayerStatsPanel::textButtonTabStats)
        .Field("textButtonTabSettings", &PlayerStatsPanel::textButtonTabSettings)
        .Field("fontRegular", &PlayerStatsPanel::fontRegular)
        .Field("fontBold", &PlayerStatsPanel::fontBold)
        .Field("healthLineImage", &PlayerStatsPanel::healthLineImage)
        .Field("agilityLineImage", &PlayerStatsPanel::agilityLineImage)
        .Field("satietyLineImage", &PlayerStatsPanel::satietyLineImage)
        .Field("accuracyLineImage", &PlayerStatsPanel::accuracyLineImage)
        .Field("intervalLineImage", &PlayerStatsPanel::intervalLineImage)
        .Field("luckLineImage", &PlayerStatsPanel::luckLineImage)
        .Field("staminaLineImage", &PlayerStatsPanel::staminaLineImage)
        .Field("accuracyAddButton", &PlayerStatsPanel::accuracyAddButton)
        .Field("intervalAddButton", &PlayerStatsPanel::intervalAddButton)
        .Field("luckAddButton", &PlayerStatsPanel::luckAddButton)
        .Field("staminaAddButton", &PlayerStatsPanel::staminaAddButton)
        .Field("musicValue", &PlayerStatsPanel::musicValue)
        .Field("graphicValue", &PlayerStatsPanel::graphicValue)
        .Field("languageValue", &PlayerStatsPanel::languageValue)
        .Field("textAutoaimButton", &PlayerStatsPanel::textAutoaimButton)
        .Field("textRotaionControlButton", &PlayerStatsPanel::textRotaionControlButton)
        .Field("textSensitivityMode", &PlayerStatsPanel::textSensitivityMode)
        .Field("buttonTabStats", &PlayerStatsPanel::buttonTabStats)
        .Field("buttonTabSettings", &PlayerStatsPanel::buttonTabSettings)
        .Field("buttonMusic", &PlayerStatsPanel::buttonMusic)
        .Field("buttonGraphic", &PlayerStatsPanel::buttonGraphic)
        .Field("buttonLanguage", &PlayerStatsPanel::buttonLanguage)
        .Field("buttonAutoaim", &PlayerStatsPanel::buttonAutoaim)
        .Field("buttonRotationControll", &PlayerStatsPanel::buttonRotationControll)
        .Field("buttonSensetivityMode", &PlayerStatsPanel::buttonSensetivityMode)
        .Field("buttonSaveGame", &PlayerStatsPanel::buttonSaveGame)
        .Field("buttonExitToMenu", &PlayerStatsPanel::buttonExitToMenu);
}

void PlayerStatsPanel::Awake() {
    BindButtons();
    // The attributes tab is the one a first opening shows.
    statsTabOpened = false;
    // SetTab ignores the tab already open, so the flag has to name the other one beforehand;
    // otherwise objects and fonts would stay as the scene has them.
    SetTab(true);
}

void PlayerStatsPanel::BindButtons() {
    // Keeps a repeated call from binding the buttons again, where one click could spend two
    // points.
    if (bound) return;
    bound = true;
    // The four add buttons are held as objects because SetStatsValues hides and shows them; the
    // click needs their Button component.
    auto addButton = [](const dv::Handle<dv::GameObject>& object) {
        dv::GameObject* o = object.Get();
        return o ? o->GetComponent<dv::Button>() : nullptr;
    };
    BindButton(buttonTabStats.Get(), &PlayerStatsPanel::OpenStatsTab);
    BindButton(buttonTabSettings.Get(), &PlayerStatsPanel::OpenSettingsTab);
    BindButton(addButton(accuracyAddButton), &PlayerStatsPanel::ButtonAddAccuracy_Click);
    BindButton(addButton(intervalAddButton), &PlayerStatsPanel::ButtonAddInterval_Click);
    BindButton(addButton(luckAddButton), &PlayerStatsPanel::ButtonAddLuck_Click);
    BindButton(addButton(staminaAddButton), &PlayerStatsPanel::ButtonAddStamina_Click);
    BindButton(buttonMusic.Get(), &PlayerStatsPanel::ButtonMusic_Click);
    BindButton(buttonGraphic.Get(), &PlayerStatsPanel::ButtonGraphic_Click);
    BindButton(buttonLanguage.Get(), &PlayerStatsPanel::ButtonLanguage_Click);
    BindButton(buttonAutoaim.Get(), &PlayerStatsPanel::ButtonAutoaim_Click);
    BindButton(buttonRotationControll.Get(), &PlayerStatsPanel::ButtonRotationControll_Click);
    BindButton(buttonSensetivityMode.Get(), &PlayerStatsPanel::ButtonSensetivityMode_Click);
    BindButton(buttonSaveGame.Get(), &PlayerStatsPanel::ButtonSaveGame_Click);
    BindButton(buttonExitToMenu.Get(), &PlayerStatsPanel::ExitToMenu);
}

void PlayerStatsPanel::OnShow() {
    SetStatsValues();
    FillSettings();
    // OnHide measures against this level, so it is read on opening, before a click here can change
    // it.
    graphicLevelWhenOpen = GameSettings::QualityLevel();
}

void PlayerStatsPanel::OnHide() {
    // From this panel the quality manager is called once on hiding, not at each click. Opened at
    // level 2, stepped away and back to 2, nothing is done; left at 3, it is called.
    if (GameSettings::QualityLevel() != graphicLevelWhenOpen)
        if (GraphicsQualityManager* quality = dv::Managers::Find<GraphicsQualityManager>())
            quality->UpdateQualityLevel();
}

// One tab is shown and the other hidden, and the shown one's button label takes the bold font.
// Asking for the open tab returns at once.
void PlayerStatsPanel::SetTab(bool stats) {
    if (stats == statsTabOpened) return;
    statsTabOpened = stats;
    SetShown(tabStats.Get(), stats);
    SetShown(tabSettings.Get(), !stats);
    if (dv::Text* label = textButtonTabStats.Get()) label->font = stats ? fontBold : fontRegular;
    if (dv::Text* label = textButtonTabSettings.Get()) label->font = stats ? fontRegular : fontBold;
}

void PlayerStatsPanel::SetStatsValues() {
    const PlayerStats* stats = dv::Managers::Find<PlayerStats>();
    if (!stats) return;
    const Player::StaminaParameter* stamina = stats->StaminaParameter();
    // Stamina lives in an object of its own; when that is absent the bar is empty and the add
    // button hidden.
    const float staminaValue = stamina ? stamina->Stamina() : 0;
    // A full bar is 1, so values out of 100 are divided: health 75 fills 0.75. Stamina is already
    // a fraction and goes in as it is.
    SetFill(healthLineImage.Get(), float(stats->Health()) / 100.0f);
    SetFill(agilityLineImage.Get(), stats->Agility() / 100.0f);
    SetFill(accuracyLineImage.Get(), float(stats->Accuracy) / 100.0f);
    SetFill(intervalLineImage.Get(), float(stats->Interval()) / 100.0f);
    SetFill(luckLineImage.Get(), float(stats->Luck()) / 100.0f);
    SetFill(staminaLineImage.Get(), staminaValue);
    // An add button shows only while there is a point to spend and room to grow. The click
    // handlers test the same limits, so both have to change together.
    const bool points = stats->FreeScores() > 0;
    SetShown(accuracyAddButton.Get(), points && stats->Accuracy < attributeMax);
    SetShown(intervalAddButton.Get(), points && stats->Interval() < attributeMax);
    SetShown(luckAddButton.Get(), points && stats->Luck() < attributeMax);
    SetShown(staminaAddButton.Get(), points && stamina && staminaValue < 1);
    SetLabel(levelInfo.Get(),
             UiTexts::Format(UiTexts::Get("playerStatsLevel"),
                             {std::to_string(stats->Level()), std::to_string(stats->ScoresToNextLevel()),
                              std::to_string(stats->NeedScoresToUpLevel())}));
    SetLabel(scoresCount.Get(),
             UiTexts::Format(UiTexts::Get("playerStatsFreeScores"), {std::to_string(stats->FreeScores())}));
    SetLabel(moneyText.Get(), std::to_string(stats->Money()));
}

// The attribute is raised before the point is taken, because ReduceFreeScores redraws the panel
// and would otherwise show the old value. With no points left, or the attribute at its maximum,
// nothing is spent.
void PlayerStatsPanel::ButtonAddAccuracy_Click() {
    PlayerStats* stats = dv::Managers::Find<PlayerStats>();
    if (!stats || stats->FreeScores() <= 0 || stats->Accuracy >= attributeMax) return;
    ++stats->Accuracy;
    ReduceFreeScores();
}

void PlayerStatsPanel::ButtonAddInterval_Click() {
    PlayerStats* stats = dv::Managers::Find<PlayerStats>();
    if (!stats || stats->FreeScores() <= 0 || stats->Interval() >= attributeMax) return;
    stats->SetInterval(stats->Interval() + 1);
    ReduceFreeScores();
}

void PlayerStatsPanel::ButtonAddLuck_Click() {
    PlayerStats* stats = dv::Managers::Find<PlayerStats>();
    if (!stats || stats->FreeScores() <= 0 || stats->Luck() >= attributeMax) return;
    stats->SetLuck(stats->Luck() + 1);
    ReduceFreeScores();
}

void PlayerStatsPanel::ButtonAddStamina_Click() {
    PlayerStats* stats = dv::Managers::Find<PlayerStats>();
    Player::StaminaParameter* stamina = stats ? stats->StaminaParameter() : nullptr;
    // Stamina is a fraction, so its ceiling is 1 and not attributeMax. A last step that would pass
    // 1 is cut to 1 and still costs a whole point.
    if (!stamina || stats->FreeScores() <= 0 || stamina->Stamina() >= 1) return;
    stamina->SetStamina(stamina->Stamina() + staminaStep); // kept within 0..1, the change announced
    ReduceFreeScores();
}

// The shared end of the four add clicks. The caller must have checked that a point is there, as
// the count is lowered here without a test. Spending the last point also hides the add buttons: 1
// becomes 0, and the redraw finds none left.
void PlayerStatsPanel::ReduceFreeScores() {
    PlayerStats* stats = dv::Managers::Find<PlayerStats>();
    if (!stats) return;
    stats->SetFreeScores(stats->FreeScores() - 1);
    // The new count is stored before the game's interface is told, since the call carries no
    // number.
    if (GameUIManager* ui = dv::Managers::Find<GameUIManager>()) ui->UpdateFreeExperience();
    SetStatsValues();
}

// Every settings label is written again after a change, so a click need not know which one it
// touched. Without UIText the language label keeps its last text.
void PlayerStatsPanel::FillSettings() {
    SetLabel(graphicValue.Get(),
             UiTexts::Get(SettingsChoices::QualityLevelKey(GameSettings::QualityLevel())));
    SetLabel(musicValue.Get(), UiTexts::Get(SettingsChoices::MusicKey(GameSettings::MusicEnabled())));
    if (const UIText* texts = dv::Managers::Find<UIText>())
        SetLabel(languageValue.Get(), texts->GetLanguageName(GameSettings::CurrentLanguage()));
    SetLabel(textAutoaimButton.Get(),
             UiTexts::Get(SettingsChoices::AutoaimKey(GameSettings::AutoaimByDistanceEnabled())));
    SetLabel(textRotaionControlButton.Get(),
             UiTexts::Get(SettingsChoices::RotationControllKey(GameSettings::RotationControll())));
    SetLabel(textSensitivityMode.Get(),
             UiTexts::Get(SettingsChoices::SensetivityKey(GameSettings::SensetivityMovementAndRotation())));
}

void PlayerStatsPanel::ButtonMusic_Click() {
    SettingsChoices::ToggleMusic();
    // The setting is switched first, as the audio manager is not handed the new value.
    if (AudioManager* audio = dv::Managers::Find<AudioManager>()) audio->UpdateAllSoundsAviable();
    FillSettings();
}

void PlayerStatsPanel::ButtonGraphic_Click() {
    SettingsChoices::StepQualityLevel();
    FillSettings();
    SendConfigurationAnalytics();
}

void PlayerStatsPanel::ButtonLanguage_Click() {
    UI::PopupManager* popups = dv::Managers::Find<UI::PopupManager>();
    if (!popups) return;
    // The popup keeps the callback, so the panel is held by a handle and looked up again before
    // its labels are refilled.
    if (UI::SelectLanguagePopup* popup = popups->OpenPopup<UI::SelectLanguagePopup>())
        popup->Initialize([self = dv::Handle<PlayerStatsPanel>(this)] {
            if (PlayerStatsPanel* panel = self.Get()) panel->FillSettings();
        });
}

void PlayerStatsPanel::ButtonAutoaim_Click() {
    SettingsChoices::ToggleAutoaim();
    FillSettings();
    SendConfigurationAnalytics();
}

void PlayerStatsPanel::ButtonRotationControll_Click() {
    SettingsChoices::StepRotationControll();
    // The new setting has to be stored before the interface and MoveControl are told, as neither
    // call carries it.
    if (GameUIManager* ui = dv::Managers::Find<GameUIManager>()) ui->SetMovingControlType();
    if (MoveControl* move = dv::Managers::Find<MoveControl>()) move->UpdateRotationController();
    FillSettings();
    SendConfigurationAnalytics();
}

void PlayerStatsPanel::ButtonSensetivityMode_Click() {
    SettingsChoices::StepSensetivity();
    if (MoveControl* move = dv::Managers::Find<MoveControl>()) move->UpdateSensetivity();
    FillSettings();
    SendConfigurationAnalytics();
}

// The event takes the settings as they are at the call, so it is sent after the change. Music and
// language are not among them, and their clicks send no event.
void PlayerStatsPanel::SendConfigurationAnalytics() {
    AnalyticsEventsHelper::SendConfigurationEvent(
        AnalyticsEventsHelper::ConfigurationPlaceType::Game, GameSettings::MovementControl(),
        GameSettings::RotationControll(), GameSettings::SensetivityMovementAndRotation(),
        GameSettings::QualityLevel());
}

void PlayerStatsPanel::ButtonSaveGame_Click() {
    if (SaveGameManager* saves = dv::Managers::Find<SaveGameManager>()) saves->CreateQuickSave();
}

void PlayerStatsPanel::ExitToMenu() {
    // The leaving save is refused while the game stands still, and this panel holds it still:
    // close it first so the save is written.
    Close();
    // The save is asked for before the exit, and the exit goes ahead even when there is no save
    // manager.
    if (SaveGameManager* saves = dv::Managers::Find<SaveGameManager>()) saves->AutoSave();
    if (GameUIManager* ui = dv::Managers::Find<GameUIManager>()) ui->ExitToMenu();
}

} // namespace Duskvane
