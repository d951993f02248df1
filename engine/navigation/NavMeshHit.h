// A point found on the navigation mesh.
#pragma once

#include "engine/math/Vector3.h"

namespace dv {

struct NavMeshHit {
    Vector3 position;   ///< on the mesh surface
    float distance = 0; ///< from the query point
    int mask = 0;       ///< area bits of the polygon it lies on
    bool hit = false;
};

} // namespace dv
