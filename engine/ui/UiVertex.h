// One vertex of interface geometry, in the graphic's local space (pivot at the origin, y up).
#pragma once

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"

namespace dv {

struct UiVertex {
    Vector2 position;
    Vector2 uv; ///< 0..1 over the sprite
    Color color;
};

} // namespace dv
