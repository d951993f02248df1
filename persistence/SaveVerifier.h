// Whether the game would load a save that the readers accept. The readers check the document itself;
// this checks it against the game: the location to load, the item templates it names and the AI
// states of the persons there. Used by the save tool's "verify" and before offering a save.
#pragma once

#include "persistence/SaveDocument.h"

#include <string>
#include <string_view>
#include <vector>

namespace Duskvane {

class SaveVerifier {
public:
    SaveVerifier() = delete;

    /// The scene names a save may name as its location.
    static bool IsLocation(std::string_view name);
    /// A class name the AI may save for a person, or an older save's state number "0" to "6".
    static bool IsLoadableState(std::string_view stateText);

    /// Why the load of `document` would stop, one line each; empty when it would load. Looks for
    /// the location, the templates of the slots, bag, belt and the ground items and plants of the
    /// location to load (each "Items/" + id, "ProvisionFood" excepted where the load skips it), and
    /// the AI states of that location's persons.
    static std::vector<std::string> Problems(const SaveDocument& document);
};

} // namespace Duskvane
