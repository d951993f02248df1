// The area the movement stick may be put down in: a press moves the stick under the finger, and a
// drag that starts in the area drives the stick as if it had started on it.
#pragma once

#include "engine/assets/TypeBuilder.h"
#include "engine/core/Component.h"
#include "engine/ui/EventInterfaces.h"

namespace dv {
class RectTransform;
}

namespace Duskvane {
class Joystick;
}

namespace Duskvane::UI {

class JoysticPlacementArea : public dv::ComponentT<JoysticPlacementArea>,
                             public dv::IPointerDownHandler,
                             public dv::IBeginDragHandler,
                             public dv::IDragHandler,
                             public dv::IEndDragHandler {
public:
    dv::Handle<Joystick> movementJoystick; ///< scene data
    dv::Handle<dv::RectTransform> movementJoysticRectTransform;
    dv::Handle<dv::RectTransform> parentRectTransform; ///< the area's parent
    bool wasDraggingStarted = false;

    void OnPointerDown(dv::PointerEventData& eventData) override;
    void OnBeginDrag(dv::PointerEventData& eventData) override;
    void OnDrag(dv::PointerEventData& eventData) override;
    void OnEndDrag(dv::PointerEventData& eventData) override;

    void Awake() override;
    static void Reflect(dv::TypeBuilder<JoysticPlacementArea>& b);

private:
    bool JoystickShown() const;
};

} // namespace Duskvane::UI
