// One peaceful character in a location section of a save (`nonCombatants/`location`/npc`): its
// template, pose and where it is in its daily routine.
#pragma once

#include "core/DateTime.h"
#include "engine/math/Vector3.h"

#include <string>

namespace Duskvane {

struct NonCombatantRecord {
    std::string name; ///< name of its top object, also its template "NonCombatants/" + name
    dv::Vector3 pos;
    dv::Vector3 rot;  ///< Euler degrees; written normalised to 0..360
    bool got = false; ///< has reached its current routine point
    int index = 0;    ///< index of its current routine point
    DateTime date;    ///< in-game time at which it leaves the current point

    bool operator==(const NonCombatantRecord&) const = default;
};

} // namespace Duskvane
