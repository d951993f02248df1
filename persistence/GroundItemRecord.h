// One item lying in a location (`items_on_scene/`location`/item`N): its template, pose and condition.
#pragma once

#include "engine/math/Vector3.h"

#include <string>

namespace Duskvane {

struct GroundItemRecord {
    std::string id; ///< item id, also its template "Items/" + id
    dv::Vector3 pos;
    dv::Vector3 rot; ///< Euler degrees; written normalised to 0..360
    float st = 1.0f; ///< condition 0..1

    bool operator==(const GroundItemRecord&) const = default;
};

} // namespace Duskvane
