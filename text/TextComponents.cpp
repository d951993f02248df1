// Every component class of text/; a new one is one more line here. Managers (one per scene,
// found through dv::Managers) register as such.
#include "text/TextComponents.h"

#include "core/GameSettings.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/scene/AssetValidator.h"
#include "text/HelpText.h"
#include "text/ItemsText.h"
#include "text/LocalizationField.h"
#include "text/LocalizationSavesNames.h"
#include "text/NamesText.h"
#include "text/NotepadText.h"
#include "text/OnlyTextFromLocalization.h"
#include "text/TextValidator.h"
#include "text/UIText.h"

namespace Duskvane {

namespace {

// The interface table first: its refresh event redraws every open screen. The other tables exist
// only in a location.
void ReloadTablesForNewLanguage() {
    if (auto* t = dv::Managers::Find<UIText>()) t->FillDictionary(true);
    if (auto* t = dv::Managers::Find<LocalizationSavesNames>()) t->FillDictionary();
    if (auto* t = dv::Managers::Find<ItemsText>()) t->FillDictionary();
    if (auto* t = dv::Managers::Find<HelpText>()) t->FillDictionary();
    if (auto* t = dv::Managers::Find<NotepadText>()) t->FillNotepad();
    if (auto* t = dv::Managers::Find<NamesText>()) t->FillNotepad();
}

} // namespace

void RegisterTextComponents() {
    using R = dv::ComponentRegistry;
    R::RegisterManager<HelpText>();
    R::RegisterManager<ItemsText>();
    R::Register<LocalizationField>();
    R::RegisterManager<LocalizationSavesNames>();
    R::RegisterManager<NamesText>();
    R::RegisterManager<NotepadText>();
    R::RegisterManager<UIText>();
    R::Register<OnlyTextFromLocalization>();
    // Part of --validate-assets: every table and dialog file in every language.
    dv::AssetValidator::AddCheck("text tables", TextValidator::CheckTables);
    dv::AssetValidator::AddCheck("dialogs", TextValidator::CheckDialogs);
    GameSettings::OnLanguageChanged().Add(ReloadTablesForNewLanguage);
}

} // namespace Duskvane
