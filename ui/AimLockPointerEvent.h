// The touch target of the aim-lock hint: reports every press, and shows the locked or the open lock
// picture; both are hidden until the hint asks for one.
#pragma once

#include "core/MyBehaviour.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/math/Vector2.h"
#include "engine/ui/EventInterfaces.h"

namespace dv {
class GameObject;
}

namespace Duskvane {

class AimLockPointerEvent : public dv::ComponentT<AimLockPointerEvent, MyBehaviour>,
                            public dv::IPointerDownHandler {
public:
    /// Raised on every press; starts as one empty action.
    dv::Event<> OnUserClicked;

    void SetLockedVisible(bool visible);
    void SetOpenedVisible(bool visible);
    /// The locked picture's anchored position in its layout.
    dv::Vector2 GetLockedImagePosition() const;

    void Awake() override;
    void OnPointerDown(dv::PointerEventData& eventData) override;

    static void Reflect(dv::TypeBuilder<AimLockPointerEvent>& b) {
        b.Field("lockedImage", &AimLockPointerEvent::lockedImage)
            .Field("openedImage", &AimLockPointerEvent::openedImage);
    }

    // Scene data.
    dv::Handle<dv::GameObject> lockedImage;
    dv::Handle<dv::GameObject> openedImage;
};

} // namespace Duskvane
