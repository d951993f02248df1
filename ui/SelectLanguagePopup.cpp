/*
 * Builds a row per offered language from a template and handles the choice among them. Initialize
 * has to run first: it stores the opener's callback, fills the row list and sets the selected
 * language. A click then goes through SelectLanguage, which repaints the rows, switches the
 * language in GameSettings and finally runs the callback.
 */
#include "ui/SelectLanguagePopup.h"

#include "core/GameSettings.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "services/AnalyticsEventsHelper.h"
#include "text/UIText.h"

namespace Duskvane::UI {

void SelectLanguagePopup::Reflect(dv::TypeBuilder<SelectLanguagePopup>& b) {
    b.Inherit<Popup>()
        .Field("rowsParent", &SelectLanguagePopup::rowsParent)
        .Field("languageRow", &SelectLanguagePopup::languageRow)
        .Field("activeLanguageBackground", &SelectLanguagePopup::activeLanguageBackground)
        .Field("notActiveLanguageBackground", &SelectLanguagePopup::notActiveLanguageBackground);
}

// Call it once per popup, since rows are appended to those already there. Without a template or a
// container it logs an error and makes no rows, though the callback is already stored.
void SelectLanguagePopup::Initialize(std::function<void()> callback) {
    onLanguageUpdated = std::move(callback);
    const dv::GameObject* rowTemplate = languageRow.Get();
    dv::Transform* parent = rowsParent.Get();
    if (!rowTemplate || !parent) {
        dv::Log::Error("[SelectLanguagePopup] the popup needs its row template and row container");
        return;
    }
    const UIText* texts = UIText::Instance();
    const int current = GameSettings::CurrentLanguage();
    for (int language : GameSettings::AviableLanguages) {
        dv::GameObject* object = dv::GameObject::Instantiate(*rowTemplate, parent);
        // The copy is switched on explicitly, so the template itself may stay inactive in the
        // scene.
        object->SetActive(true);
        if (auto* label = object->GetComponentInChildren<dv::Text>(true))
            label->text = texts ? texts->GetLanguageName(language) : UIText::missingText;
        const Row row{language, object};
        rows.push_back(row);
        Paint(row, language == current ? activeLanguageBackground : notActiveLanguageBackground);
        if (auto* button = object->GetComponent<dv::Button>()) {
            // The click goes through a handle, so a popup that is gone by then is skipped instead
            // of being reached through a dangling pointer.
            dv::Handle<SelectLanguagePopup> self(this);
            button->onClick.AddListener([self, language] {
                if (SelectLanguagePopup* popup = self.Get()) popup->SelectLanguage(language);
            });
        }
    }
    selectedLanguage = current;
}

void SelectLanguagePopup::Paint(const Row& row, const dv::Color& color) const {
    if (dv::GameObject* object = row.object.Get())
        if (auto* image = object->GetComponent<dv::Image>()) image->color = color;
}

// The sound plays even for the row already selected; the language and the callback are then left
// alone.
void SelectLanguagePopup::SelectLanguage(int language) {
    PlayUiButtonSound();
    if (language == selectedLanguage) return;
    // Runs before selectedLanguage changes, because the old value tells which row loses its
    // highlight: going from 0 to 2, row 0 gets the inactive colour and row 2 the active one.
    for (const Row& row : rows) {
        if (row.language == selectedLanguage) Paint(row, notActiveLanguageBackground);
        if (row.language == language) Paint(row, activeLanguageBackground);
    }
    GameSettings::SetCurrentLanguage(language);
    selectedLanguage = language;
    // The new language is already set here, so an exception from the opener's callback is logged
    // and does not undo the choice or escape into the button's click.
    try {
        if (onLanguageUpdated) onLanguageUpdated();
    } catch (...) {
        AnalyticsEventsHelper::LogException(std::current_exception());
    }
}

} // namespace Duskvane::UI
