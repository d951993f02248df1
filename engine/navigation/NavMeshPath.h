// A path over the navigation mesh as the corners an agent walks through, start and end included.
#pragma once

#include "engine/math/Vector3.h"

#include <vector>

namespace dv {

enum class NavMeshPathStatus {
    PathComplete, ///< reaches the target
    PathPartial,  ///< ends at the reachable point nearest the target
    PathInvalid,  ///< no path (no mesh, or a point far off it)
};

struct NavMeshPath {
    std::vector<Vector3> corners;
    NavMeshPathStatus status = NavMeshPathStatus::PathInvalid;

    float Length() const {
        float total = 0;
        for (size_t i = 1; i < corners.size(); ++i)
            total += Vector3::Distance(corners[i - 1], corners[i]);
        return total;
    }
};

} // namespace dv
