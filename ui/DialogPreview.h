// A developer's stand-in character for looking at the dialog screen: it talks from any character's
// dialog file, in a chosen phase, language and phrase, as soon as its scene starts.
// `duskvane --scene DialogPreview` shows it; not placed in the game's locations.
#pragma once

#include "core/MyBehaviour.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/core/Event.h"
#include "text/DialogSchema.h"
#include "text/IDialog.h"

#include <string>

namespace Duskvane {

class DialogPreview : public MyBehaviour, public IDialog {
public:
    std::string dialogSchemaName = "npc_people_comendant"; ///< the dialog file's name
    int phase = 0;                                         ///< dialog phase to talk in
    std::string phrase = "1.1";                            ///< phrase shown after the first one
    std::string nameKey = "npcComendant";                  ///< names table key
    std::string languageAlias;                             ///< "Ru", "De"...; empty keeps the stored language

    void LoadDialogPhrases() override { schema.Load(dialogSchemaName); }
    DialogTypes::DialogPhrase GetDialogPhrase(std::string_view phraseLink) const override {
        return schema.GetDialogPhrase(phase, phraseLink);
    }
    bool CapableDialog() const override { return schema.PhaseCount() > 0; }
    std::string CharacterName() const override;
    std::string TradingSchemaName() const override { return dialogSchemaName; }

    void Start() override;
    void OnDestroy() override;

    static void Reflect(dv::TypeBuilder<DialogPreview>& b) {
        b.Field("dialogSchemaName", &DialogPreview::dialogSchemaName)
            .Field("phase", &DialogPreview::phase)
            .Field("phrase", &DialogPreview::phrase)
            .Field("nameKey", &DialogPreview::nameKey)
            .Field("languageAlias", &DialogPreview::languageAlias);
    }

private:
    DialogSchema schema;
    dv::EventToken languageToken;
};

} // namespace Duskvane
