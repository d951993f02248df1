// Screen-point questions about rect transforms under screen-space overlay canvases, where world
// units are screen pixels: where a screen point falls in a rect's local space, and whether it is
// inside the rect. Rotated and scaled rects are handled; a rect seen edge-on has no answer.
#pragma once

#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

namespace dv {

class RectTransform;

class RectTransformUtility {
public:
    /// The screen point in `rect`'s local space (pivot at the origin). False, with `localPoint`
    /// untouched, when the rect is seen edge-on.
    static bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, const Vector2& screenPoint,
                                                   Vector2& localPoint);
    /// Min edges inside, max edges outside (as Rect::Contains).
    static bool RectangleContainsScreenPoint(const RectTransform& rect, const Vector2& screenPoint);
};

} // namespace dv
