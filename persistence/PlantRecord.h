// One crop planted in a location (`planted/`location`/plant`N): its template, place, planting date
// and how many harvest items it will drop.
#pragma once

#include "core/DateTime.h"
#include "engine/math/Vector3.h"

#include <string>

namespace Duskvane {

struct PlantRecord {
    std::string name; ///< template "Items/" + name
    dv::Vector3 pos;
    DateTime date; ///< in-game planting date
    int count = 0; ///< harvest items it will drop

    bool operator==(const PlantRecord&) const = default;
};

} // namespace Duskvane
