/*
 * Shows the settings and steps them. A click changes the stored setting, through SettingsChoices
 * or the language popup, and then FillSettings rewrites all the labels from GameSettings, so they
 * show what is stored and not what the click meant to set. FillSettings is the single place that
 * writes labels and can be called at any time. The graphics, autoaim and rotation clicks also send
 * a configuration event, last, because it reads the settings as they are at that moment.
 */
#include "menu/MenuSettingsPopup.h"

#include "core/AudioManager.h"
#include "core/GameSettings.h"
#include "core/SettingsChoices.h"
#include "engine/scene/Managers.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "services/AnalyticsEventsHelper.h"
#include "text/UIText.h"
#include "ui/PopupManager.h"
#include "ui/SelectLanguagePopup.h"

namespace Duskvane {

void MenuSettingsPopup::Reflect(dv::TypeBuilder<MenuSettingsPopup>& b) {
    b.Field("graphicValue", &MenuSettingsPopup::graphicValue)
        .Field("musicValue", &MenuSettingsPopup::musicValue)
        .Field("languageValue", &MenuSettingsPopup::languageValue)
        .Field("textAutoaimButton", &MenuSettingsPopup::textAutoaimButton)
        .Field("textRotaionControlButton", &MenuSettingsPopup::textRotaionControlButton)
        .Field("buttonGraphic", &MenuSettingsPopup::buttonGraphic)
        .Field("buttonMusic", &MenuSettingsPopup::buttonMusic)
        .Field("buttonLanguage", &MenuSettingsPopup::buttonLanguage)
        .Field("buttonAutoaim", &MenuSettingsPopup::buttonAutoaim)
        .Field("buttonRotationControll", &MenuSettingsPopup::buttonRotationControll);
}

void MenuSettingsPopup::Start() {
    auto bind = [this](dv::Handle<dv::Button>& button, void (MenuSettingsPopup::*click)()) {
        if (dv::Button* b = button.Get()) b->onClick.AddListener([this, click] { (this->*click)(); });
    };
    bind(buttonGraphic, &MenuSettingsPopup::ButtonGraphic_Click);
    bind(buttonMusic, &MenuSettingsPopup::ButtonMusic_Click);
    bind(buttonLanguage, &MenuSettingsPopup::ButtonLanugage_Click);
    bind(buttonAutoaim, &MenuSettingsPopup::ButtonAutoaim_Click);
    bind(buttonRotationControll, &MenuSettingsPopup::ButtonRotationControll_Click);
    FillSettings();
}

// Two things may be absent: a label that is not there is skipped, and without UIText each label
// shows UIText::missingText instead of keeping its old words.
void MenuSettingsPopup::FillSettings() {
    const UIText* texts = UIText::Instance();
    auto fill = [texts](dv::Handle<dv::Text>& label, const std::string& key) {
        if (dv::Text* text = label.Get())
            text->text = texts ? texts->GetTextFromDict(key) : UIText::missingText;
    };
    fill(graphicValue, SettingsChoices::QualityLevelKey(GameSettings::QualityLevel()));
    fill(musicValue, SettingsChoices::MusicKey(GameSettings::MusicEnabled()));
    // The language has no key in SettingsChoices as the others do; its name comes from
    // GetLanguageName, hence the separate branch.
    if (dv::Text* text = languageValue.Get())
        text->text = texts ? texts->GetLanguageName(GameSettings::CurrentLanguage()) : UIText::missingText;
    fill(textAutoaimButton, SettingsChoices::AutoaimKey(GameSettings::AutoaimByDistanceEnabled()));
    fill(textRotaionControlButton, SettingsChoices::RotationControllKey(GameSettings::RotationControll()));
}

void MenuSettingsPopup::SendAnalytics() {
    AnalyticsEventsHelper::SendConfigurationEvent(
        AnalyticsEventsHelper::ConfigurationPlaceType::Menu, GameSettings::MovementControl(),
        GameSettings::RotationControll(), GameSettings::SensetivityMovementAndRotation(),
        GameSettings::QualityLevel());
}

void MenuSettingsPopup::ButtonMusic_Click() {
    SettingsChoices::ToggleMusic();
    FillSettings();
    // Comes after the toggle, so that the audio manager works with the new setting. Without a
    // manager the setting and its label have changed all the same.
    if (AudioManager* audio = AudioManager::Instance()) audio->UpdateAllSoundsAviable(); // else logged
}

void MenuSettingsPopup::ButtonGraphic_Click() {
    SettingsChoices::StepQualityLevel();
    FillSettings();
    SendAnalytics();
}

// Unlike the other buttons this one changes nothing itself: the choice is made in the popup, and
// the labels are refilled only when the popup calls back.
void MenuSettingsPopup::ButtonLanugage_Click() {
    UI::PopupManager* popups = UI::PopupManager::Instance();
    if (!popups) return; // logged by the lookup
    if (auto* popup = popups->OpenPopup<UI::SelectLanguagePopup>()) {
        // The callback holds a handle and not `this`, because the language popup may outlive this
        // one; the handle then gives null and the callback does nothing.
        dv::Handle<MenuSettingsPopup> self(this);
        popup->Initialize([self] {
            if (MenuSettingsPopup* settings = self.Get()) settings->FillSettings();
        });
    }
}

void MenuSettingsPopup::ButtonAutoaim_Click() {
    SettingsChoices::ToggleAutoaim();
    FillSettings();
    SendAnalytics();
}

void MenuSettingsPopup::ButtonRotationControll_Click() {
    SettingsChoices::StepRotationControll();
    FillSettings();
    SendAnalytics();
}

} // namespace Duskvane
