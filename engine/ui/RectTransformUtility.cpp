#include "engine/ui/RectTransformUtility.h"

#include "engine/ui/RectTransform.h"

#include <cmath>

namespace dv {

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform& rect,
                                                              const Vector2& screenPoint,
                                                              Vector2& localPoint) {
    rect.GetWorldCorners(); // brings rects made under sleeping parents up to date first
    // The overlay looks straight down z, so the local plane maps to the screen by its xy columns.
    const Matrix4x4 m = rect.LocalToWorldMatrix();
    const float a = m(0, 0), b = m(0, 1), c = m(1, 0), d = m(1, 1);
    const float det = a * d - b * c;
    if (!(std::fabs(det) > 1e-12f)) return false;
    const float dx = screenPoint.x - m(0, 3), dy = screenPoint.y - m(1, 3);
    localPoint = Vector2((d * dx - b * dy) / det, (-c * dx + a * dy) / det);
    return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform& rect,
                                                        const Vector2& screenPoint) {
    Vector2 local;
    return ScreenPointToLocalPointInRectangle(rect, screenPoint, local) && rect.GetRect().Contains(local);
}

} // namespace dv
