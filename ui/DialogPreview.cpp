/*
 * Plays the part of a character for DialogScreen: Start picks the language, loads the phrases and
 * opens the talk, and the phrases are loaded again at each language change until OnDestroy.
 */
#include "ui/DialogPreview.h"

#include "core/GameSettings.h"
#include "engine/core/Log.h"
#include "text/NamesText.h"
#include "text/UIText.h"
#include "ui/DialogScreen.h"

namespace Duskvane {

std::string DialogPreview::CharacterName() const {
    const NamesText* names = NamesText::Instance();
    return names ? names->GetTextFromDict(nameKey) : NamesText::missingText;
}

void DialogPreview::Start() {
    for (int language : GameSettings::AviableLanguages)
        if (!languageAlias.empty() && UIText::GetLanguageAlias(language) == languageAlias)
            GameSettings::SetCurrentLanguage(language);
    LoadDialogPhrases();
    if (UIText* texts = UIText::Instance())
        languageToken = texts->EventUpdateByNewLanguage.Add(this, &DialogPreview::LoadDialogPhrases);
    DialogScreen* screen = DialogScreen::Instance();
    // Asked after loading, because CapableDialog counts the phases just loaded.
    if (!screen || !CapableDialog()) {
        dv::Log::Error("[DialogPreview] nothing to show for '", dialogSchemaName, "' phase ", phase);
        return;
    }
    screen->StartDialog(*this);
    // StartDialog has already drawn the first phrase, so another one is drawn on top of it in the
    // history.
    if (phrase != DialogFile::firstPhraseId) screen->DrawCurrentPhrase(phrase);
}

void DialogPreview::OnDestroy() {
    if (UIText* texts = dv::Managers::Find<UIText>(); texts && languageToken)
        texts->EventUpdateByNewLanguage.Remove(languageToken);
}

} // namespace Duskvane
