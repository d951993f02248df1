// An on-screen stick: the knob follows the finger within maxDistanceFromCenter; the axis the drag
// starts along keeps priority for the whole drag (the other axis has a dead zone), and a finger
// pushed well past the rim straight ahead asks to run.
#pragma once

#include "core/MyBehaviour.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/scene/Managers.h"
#include "engine/ui/EventInterfaces.h"
#include "player/IMovementController.h"

#include <optional>

namespace dv {
class RectTransform;
}

namespace Duskvane {

class Joystick : public MyBehaviour,
                 public IMovementController,
                 public dv::IBeginDragHandler,
                 public dv::IDragHandler,
                 public dv::IEndDragHandler {
public:
    static constexpr float minOverTouchFactorToRun = 1.6f; ///< in multiples of maxDistanceFromCenter
    static constexpr float minNormalizedYToRun = 0.8f;

    // Scene data.
    float maxDistanceFromCenter = 100;      ///< radius of the knob's travel, in the stick's local units
    dv::Handle<dv::RectTransform> joystick; ///< the knob
    float minNotPriorityAxisValue = 0.5f;   ///< dead zone of the axis without priority

    bool nowUsing = false;
    std::optional<dv::Vector2> priorityAxisLocker; ///< per-axis dead zone chosen at drag start
    bool isOverTouchingNow = false;
    bool IsRunning = false; ///< recomputed by every GetNormalizedPosition

    void ForceRelease() override;
    /// The knob over the radius per axis, the locked axis zeroed below its dead zone; also
    /// updates IsRunning.
    dv::Vector2 GetNormalizedPosition() override;
    bool IsUsingNow() const override { return nowUsing; }

    void OnBeginDrag(dv::PointerEventData& eventData) override;
    void OnDrag(dv::PointerEventData& eventData) override;
    void OnEndDrag(dv::PointerEventData& eventData) override;

    static void Reflect(dv::TypeBuilder<Joystick>& b);

private:
    /// Puts the knob under the finger, at most at the rim; false when the point cannot be mapped.
    void PlaceKnob(const dv::Vector2& screenPoint);
};

} // namespace Duskvane
