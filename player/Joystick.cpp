/*
 * Turns a finger's drag into a two-axis value read from where the knob sits. The drag handlers
 * place the knob and pick the axis with priority; GetNormalizedPosition divides the knob's
 * position by the radius and applies the dead zone. IsRunning is worked out only in that read,
 * from the flag PlaceKnob left, so a caller wanting it must read the position first.
 */
#include "player/Joystick.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

#include <cmath>

namespace Duskvane {

void Joystick::Reflect(dv::TypeBuilder<Joystick>& b) {
    b.Field("maxDistanceFromCenter", &Joystick::maxDistanceFromCenter)
        .Field("joystick", &Joystick::joystick)
        .Field("minNotPriorityAxisValue", &Joystick::minNotPriorityAxisValue);
}

void Joystick::PlaceKnob(const dv::Vector2& screenPoint) {
    auto* area = cacheRectTransform();
    dv::Vector2 local;
    if (!area || !dv::RectTransformUtility::ScreenPointToLocalPointInRectangle(*area, screenPoint, local))
        return;
    const float d = local.Magnitude();
    // Measured before the clamp, which would hold the ratio at 1, short of 1.6. With radius 100
    // and a finger at (0, 200), the ratio is 2 and the knob stops at (0, 100).
    isOverTouchingNow = d / maxDistanceFromCenter >= minOverTouchFactorToRun;
    if (d > maxDistanceFromCenter) local = local * (maxDistanceFromCenter / d);
    if (auto* knob = joystick.Get()) knob->SetAnchoredPosition(local);
}

void Joystick::OnBeginDrag(dv::PointerEventData& eventData) {
    isOverTouchingNow = false;
    IsRunning = false;
    // Cleared before the position is read below, or the last drag's dead zone would sway the
    // choice of axis. A tie gives x priority.
    priorityAxisLocker.reset();
    PlaceKnob(eventData.position);
    const dv::Vector2 n = GetNormalizedPosition();
    if (std::fabs(n.y) > std::fabs(n.x))
        priorityAxisLocker = dv::Vector2(minNotPriorityAxisValue, 0);
    else
        priorityAxisLocker = dv::Vector2(0, minNotPriorityAxisValue);
    nowUsing = true;
}

void Joystick::OnDrag(dv::PointerEventData& eventData) {
    PlaceKnob(eventData.position);
}

void Joystick::OnEndDrag(dv::PointerEventData&) {
    ForceRelease();
}

void Joystick::ForceRelease() {
    nowUsing = false;
    isOverTouchingNow = false;
    IsRunning = false;
    if (auto* knob = joystick.Get()) knob->SetAnchoredPosition(dv::Vector2::zero());
    priorityAxisLocker.reset();
}

dv::Vector2 Joystick::GetNormalizedPosition() {
    dv::Vector2 n;
    if (auto* knob = joystick.Get()) n = knob->AnchoredPosition() / maxDistanceFromCenter;
    if (priorityAxisLocker) {
        // With a lock of (0.5, 0) and radius 100, a knob at (30, 90) reads (0.3, 0.9) and becomes
        // (0, 0.9).
        if (std::fabs(n.x) < priorityAxisLocker->x) n.x = 0;
        if (std::fabs(n.y) < priorityAxisLocker->y) n.y = 0;
    }
    IsRunning = isOverTouchingNow && n.y >= minNormalizedYToRun;
    return n;
}

} // namespace Duskvane
