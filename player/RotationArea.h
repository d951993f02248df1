// The free look-around area: a drag turns the view by how far the finger moved since the last
// drag event, through a gain curve, scaled to a reference screen size; a resting finger stops the
// turning.
#pragma once

#include "core/MyBehaviour.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/math/AnimationCurve.h"
#include "engine/ui/EventInterfaces.h"
#include "player/IMovementController.h"

#include <optional>

namespace Duskvane {

class RotationArea : public MyBehaviour,
                     public IMovementController,
                     public dv::IBeginDragHandler,
                     public dv::IDragHandler,
                     public dv::IEndDragHandler {
public:
    static constexpr float maxDifferenceBetweenTouches = 25; ///< pixels that make one unit of deflection
    static constexpr float screenWidthStandart = 786;
    static constexpr float screenHeightStandart = 393;

    // Scene data.
    dv::AnimationCurve modifierByDifferenceBetweenTouches; ///< gain by the absolute deflection

    std::optional<dv::Vector2> startPosition; ///< where the drag began; empty with no finger down
    dv::Vector2 touchPosition;
    std::optional<dv::Vector2> previousTouchPosition;
    float xModifier = 0, yModifier = 0; ///< deflection before clamping

    void ForceRelease() override;
    dv::Vector2 GetNormalizedPosition() override;
    bool IsUsingNow() const override { return startPosition.has_value(); }

    void OnBeginDrag(dv::PointerEventData& eventData) override;
    void OnDrag(dv::PointerEventData& eventData) override;
    void OnEndDrag(dv::PointerEventData& eventData) override;

    void Update() override;
    static void Reflect(dv::TypeBuilder<RotationArea>& b);
};

} // namespace Duskvane
