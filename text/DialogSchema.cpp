/*
 * Keeps one character's dialog phases for the language current at loading and answers phrase
 * lookups from them.
 */
#include "text/DialogSchema.h"

#include "core/GameSettings.h"
#include "engine/assets/LoadReport.h"

namespace Duskvane {

void DialogSchema::Load(std::string_view fileName) {
    dv::LoadReport report; // logs each fault as it is found
    // Replaces the earlier phases even when the new language has no file, so no old text lingers.
    phases = DialogFile::Load(GameSettings::LanguageAlias(), fileName, report);
}

DialogTypes::DialogPhrase DialogSchema::GetDialogPhrase(int phaseIndex, std::string_view phraseLink) const {
    return phases ? DialogFile::FindPhrase(*phases, phaseIndex, phraseLink) : DialogTypes::DialogPhrase{};
}

} // namespace Duskvane
