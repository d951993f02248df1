// The menu's settings: graphics quality, music, language, aim assistance and rotation control,
// each a button that steps to the next choice and a label naming the current one.
#pragma once

#include "core/MyBehaviour.h"
#include "engine/assets/TypeBuilder.h"

namespace dv {
class Button;
class Text;
} // namespace dv

namespace Duskvane {

class MenuSettingsPopup : public dv::ComponentT<MenuSettingsPopup, MyBehaviour> {
public:
    dv::Handle<dv::Text> graphicValue;
    dv::Handle<dv::Text> musicValue;
    dv::Handle<dv::Text> languageValue;
    dv::Handle<dv::Text> textAutoaimButton;
    dv::Handle<dv::Text> textRotaionControlButton;

    // The buttons, bound when the popup first runs.
    dv::Handle<dv::Button> buttonGraphic;
    dv::Handle<dv::Button> buttonMusic;
    dv::Handle<dv::Button> buttonLanguage;
    dv::Handle<dv::Button> buttonAutoaim;
    dv::Handle<dv::Button> buttonRotationControll;

    /// Sets every label to the current choice in the current language.
    void FillSettings();
    /// The configuration event from the menu, with the settings as they are now.
    static void SendAnalytics();

    void ButtonMusic_Click();
    void ButtonGraphic_Click();
    void ButtonLanugage_Click();
    void ButtonAutoaim_Click();
    void ButtonRotationControll_Click();

    void Start() override;
    void OnEnable() override { FillSettings(); }

    static void Reflect(dv::TypeBuilder<MenuSettingsPopup>& b);
};

} // namespace Duskvane
