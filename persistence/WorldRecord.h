// The `world` section of a save: the in-game clock, the location to load, and the dialog variant of
// every peaceful character's dialog schema.
#pragma once

#include "core/DateTime.h"

#include <string>
#include <vector>

namespace Duskvane {

struct WorldRecord {
    /// One `world/nonCombatantsDialogs` child: the element is named by the schema.
    struct DialogPhase {
        std::string schema; ///< dialog schema name, e.g. "noncombatants_swamp_1"
        int phase = 0;      ///< index of the dialog variant
        bool operator==(const DialogPhase&) const = default;
    };

    DateTime date;   ///< `world/main` "date": the in-game clock
    std::string loc; ///< `world/main` "loc": the current location, or the destination of a location save
    std::vector<DialogPhase> nonCombatantsDialogs; ///< in document order

    bool operator==(const WorldRecord&) const = default;
};

} // namespace Duskvane
