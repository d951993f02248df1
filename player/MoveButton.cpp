/*
 * Turns fingers held on an arrow into a movement request. Awake binds the request to pressEvent,
 * and Update raises that event for each finger inside the rectangle. The flags on MoveControl are
 * only set here, never cleared, so two fingers on one arrow ask the same as one.
 */
#include "player/MoveButton.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "player/MoveControl.h"

namespace Duskvane {

void MoveButton::Reflect(dv::TypeBuilder<MoveButton>& b) {
    b.Field("pressSets", &MoveButton::pressSets);
}

void MoveButton::Awake() {
    if (pressSets == Request::None) return;
    const Request request = pressSets;
    pressEvent.AddListener([request] {
        // Looked up at each press, so a MoveControl that appears after this Awake still gets the
        // request.
        MoveControl* move = MoveControl::Instance();
        if (!move) return;
        switch (request) {
        case Request::Front:
            move->MovedFront = true;
            break;
        case Request::Back:
            move->MovedBack = true;
            break;
        case Request::Right:
            move->MovedRight = true;
            break;
        case Request::Left:
            move->MovedLeft = true;
            break;
        case Request::None:
            break;
        }
    });
}

void MoveButton::Update() {
    const dv::RectTransform* rect = cacheRectTransform();
    if (!rect) return;
    // No touch phase is checked, so a finger that slides onto the arrow counts as well.
    for (const dv::Touch& touch : dv::Input::Touches())
        if (dv::RectTransformUtility::RectangleContainsScreenPoint(*rect, touch.position))
            pressEvent.Invoke();
}

} // namespace Duskvane
