// Dialog files: "Dialogs" + language alias + "/" + the character's dialog file name. The root
// "section" holds the phases in order; a phase holds phrases ("id", "text", optional "act"); a
// phrase holds the player's answers ("text", "link"). Element names are free. Dialogs start at the
// phrase "1.1" of the character's current phase.
#pragma once

#include "text/DialogTypes.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dv {
class DataDocument;
class LoadReport;
} // namespace dv

namespace Duskvane {

using DialogPhases = std::vector<DialogTypes::DialogPhase>;

class DialogFile {
public:
    static constexpr const char* firstPhraseId = "1.1";

    /// "DialogsEn/npc_people_trader" for ("En", "npc_people_trader").
    static std::string AssetPath(std::string_view languageAlias, std::string_view fileName);

    /// The phases of the file; nullopt when there is no such file. A file with faults is reported by
    /// line and keeps what could be read (a phrase with a bad "act" is left out).
    static std::optional<DialogPhases> Load(std::string_view languageAlias, std::string_view fileName,
                                            dv::LoadReport& report);
    /// Reads a parsed document; false when it had faults.
    static bool Read(const dv::DataDocument& doc, DialogPhases& phases, dv::LoadReport& report);

    /// The first phrase of `phase` whose id is `id` (exact match); the empty phrase when none is.
    static DialogTypes::DialogPhrase FindPhrase(const DialogTypes::DialogPhase& phase, std::string_view id);
    /// Same in the phase at `phaseIndex`; the empty phrase for an index outside the phases.
    static DialogTypes::DialogPhrase FindPhrase(const DialogPhases& phases, int phaseIndex,
                                                std::string_view id);
};

} // namespace Duskvane
