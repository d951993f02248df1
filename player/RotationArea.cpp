/*
 * Turns drag events into a look deflection. OnDrag measures each step from the last touch
 * position, Update zeroes the deflection once the finger rests, and GetNormalizedPosition hands it
 * out clamped to -1..1. startPosition doubles as the finger-down flag, so releasing only has to
 * empty it for the output to become zero.
 */
#include "player/RotationArea.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/math/Mathf.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/Screen.h"

#include <cmath>

namespace Duskvane {

void RotationArea::Reflect(dv::TypeBuilder<RotationArea>& b) {
    b.Field("modifierByDifferenceBetweenTouches", &RotationArea::modifierByDifferenceBetweenTouches);
}

void RotationArea::OnBeginDrag(dv::PointerEventData& eventData) {
    // Clears what the last drag left, since releasing does not reset the modifiers.
    xModifier = yModifier = 0;
    startPosition = eventData.position;
    touchPosition = eventData.position;
}

void RotationArea::OnDrag(dv::PointerEventData& eventData) {
    const dv::Vector2 p = eventData.position;
    // A 10 pixel step gives 10 / 25 = 0.4 on a screen 786 wide and 0.2 on one 1572 wide.
    const float dx = (p.x - touchPosition.x) / maxDifferenceBetweenTouches *
                     (screenWidthStandart / float(dv::Screen::Width()));
    xModifier = dx * modifierByDifferenceBetweenTouches.Evaluate(std::fabs(dx));
    const float dy = (p.y - touchPosition.y) / maxDifferenceBetweenTouches *
                     (screenHeightStandart / float(dv::Screen::Height()));
    yModifier = dy * modifierByDifferenceBetweenTouches.Evaluate(std::fabs(dy));
    touchPosition = p;
}

void RotationArea::OnEndDrag(dv::PointerEventData&) {
    ForceRelease();
}

void RotationArea::ForceRelease() {
    startPosition.reset();
    previousTouchPosition.reset();
}

void RotationArea::Update() {
    if (!startPosition) return;
    // No movement between two updates means a resting finger. The first update of a drag has
    // nothing to compare with and keeps the deflection.
    if (previousTouchPosition && *previousTouchPosition == touchPosition) xModifier = yModifier = 0;
    previousTouchPosition = touchPosition;
}

dv::Vector2 RotationArea::GetNormalizedPosition() {
    if (!startPosition) return dv::Vector2::zero();
    return {dv::Mathf::Clamp(xModifier, -1.0f, 1.0f), dv::Mathf::Clamp(yModifier, -1.0f, 1.0f)};
}

} // namespace Duskvane
