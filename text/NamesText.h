// The character names of the current language ("Localization/Names" + alias); keys ignore letter
// case and missing ones read "MISSING_CHARACTER_NAME". The table's loader comes with the localization
// tables; until then FillNotepad (the name it has always had) loads nothing.
#pragma once

#include "core/MyBehaviour.h"

#include <map>
#include <string>
#include <string_view>

namespace Duskvane {

class NamesText : public MyBehaviour {
public:
    static NamesText* Instance() { return instance.Get(); }

    std::string GetTextFromDict(std::string_view key) const;
    void FillNotepad();

    void Awake() override;

    std::map<std::string, std::string> textForCurrentLanguage; ///< keys folded to lower case

private:
    static inline dv::Handle<NamesText> instance;
};

} // namespace Duskvane
