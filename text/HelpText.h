// The help messages of the current language ("Localization/Help" + alias) that story scripts and
// location boundaries show; keys ignore letter case and missing ones read empty. The table's loader
// comes with the localization tables; until then FillDictionary loads nothing.
#pragma once

#include "core/MyBehaviour.h"

#include <map>
#include <string>
#include <string_view>

namespace Duskvane {

class HelpText : public MyBehaviour {
public:
    static HelpText* Instance() { return instance.Get(); }

    std::string GetTextFromDict(std::string_view key) const;
    void FillDictionary();

    void Awake() override;

    std::map<std::string, std::string> textForCurrentLanguage; ///< keys folded to lower case

private:
    static inline dv::Handle<HelpText> instance;
};

} // namespace Duskvane
