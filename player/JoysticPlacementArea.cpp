/*
 * Lets a finger landing in an area work the movement stick. Awake looks up the two rectangles, a
 * press moves the stick, and drag events are handed on to it. wasDraggingStarted ties the drag
 * events together: it is set only when a drag begins with the stick shown, and a drag without it
 * is ignored to its end.
 */
#include "player/JoysticPlacementArea.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Screen.h"
#include "player/Joystick.h"

namespace Duskvane::UI {

void JoysticPlacementArea::Reflect(dv::TypeBuilder<JoysticPlacementArea>& b) {
    b.Field("movementJoystick", &JoysticPlacementArea::movementJoystick);
}

void JoysticPlacementArea::Awake() {
    if (auto* stick = movementJoystick.Get())
        movementJoysticRectTransform = stick->GetGameObject().GetComponent<dv::RectTransform>();
    if (auto* parent = GetTransform().Parent())
        parentRectTransform = parent->GetGameObject().GetComponent<dv::RectTransform>();
}

bool JoysticPlacementArea::JoystickShown() const {
    const Joystick* stick = movementJoystick.Get();
    return stick && stick->GetGameObject().ActiveInHierarchy();
}

void JoysticPlacementArea::OnPointerDown(dv::PointerEventData& eventData) {
    if (!JoystickShown()) return;
    auto* parent = parentRectTransform.Get();
    auto* stick = movementJoysticRectTransform.Get();
    if (!parent || !stick) return;
    const dv::Vector2 point(eventData.position.x + float(dv::Screen::Width()) / 2, eventData.position.y);
    dv::Vector2 local;
    // The point is mapped into the parent's local space; one that cannot be mapped leaves the
    // stick where it was.
    if (dv::RectTransformUtility::ScreenPointToLocalPointInRectangle(*parent, point, local))
        stick->SetAnchoredPosition(local);
}

void JoysticPlacementArea::OnBeginDrag(dv::PointerEventData& eventData) {
    if (!JoystickShown()) return;
    wasDraggingStarted = true;
    // No null check is needed here, as JoystickShown has just found the stick.
    movementJoystick.Get()->OnBeginDrag(eventData);
}

void JoysticPlacementArea::OnDrag(dv::PointerEventData& eventData) {
    if (wasDraggingStarted)
        if (auto* stick = movementJoystick.Get()) stick->OnDrag(eventData);
}

void JoysticPlacementArea::OnEndDrag(dv::PointerEventData& eventData) {
    // Visibility is not asked again, so a stick hidden in mid-drag still gets its end and is
    // released.
    if (!wasDraggingStarted) return;
    wasDraggingStarted = false;
    if (auto* stick = movementJoystick.Get()) stick->OnEndDrag(eventData);
}

} // namespace Duskvane::UI
