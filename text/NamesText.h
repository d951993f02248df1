// The character names of the current language ("Localization/Names" + alias); keys ignore letter
// case and missing ones read "MISSING_CHARACTER_NAME". The table's loader comes with the localization
// tables; until then FillNotepad (the name it has always had) loads nothing.
#pragma once

#include "engine/core/Component.h"

#include <map>
#include <string>
#include <string_view>

namespace Duskvane {

// Derives from dv::Component until the game's MyBehaviour base exists.
class NamesText : public dv::ComponentT<NamesText> {
public:
    static NamesText* Instance() { return instance.Get(); }

    std::string GetTextFromDict(std::string_view key) const;
    void FillNotepad();

    void Awake() override;
    const char* TypeName() const override { return "NamesText"; }

    std::map<std::string, std::string> textForCurrentLanguage; ///< keys folded to lower case

private:
    static inline dv::Handle<NamesText> instance;
};

} // namespace Duskvane
