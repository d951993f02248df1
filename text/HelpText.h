// The help messages of the current language ("Localization/Help" + alias) that story scripts and
// location boundaries show; keys ignore letter case and missing ones read empty. The table's loader
// comes with the localization tables; until then FillDictionary loads nothing.
#pragma once

#include "engine/core/Component.h"

#include <map>
#include <string>
#include <string_view>

namespace Duskvane {

// Derives from dv::Component until the game's MyBehaviour base exists.
class HelpText : public dv::ComponentT<HelpText> {
public:
    static HelpText* Instance() { return instance.Get(); }

    std::string GetTextFromDict(std::string_view key) const;
    void FillDictionary();

    void Awake() override;
    const char* TypeName() const override { return "HelpText"; }

    std::map<std::string, std::string> textForCurrentLanguage; ///< keys folded to lower case

private:
    static inline dv::Handle<HelpText> instance;
};

} // namespace Duskvane
