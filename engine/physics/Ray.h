// A half-line for ray casts: an origin and a unit direction. Turning a screen point into a ray is
// the camera's business; this is only the value both sides agree on.
#pragma once

#include "engine/math/Vector3.h"

namespace dv {

struct Ray {
    Vector3 origin;
    Vector3 direction = Vector3::forward(); ///< unit length (normalised on construction)

    Ray() = default;
    Ray(const Vector3& origin_, const Vector3& direction_)
        : origin(origin_), direction(direction_.Normalized()) {}

    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

} // namespace dv
