// A scroll view: its content rect moves inside a viewport when dragged or scrolled with a wheel.
// Clamped movement stops at the content's edges; elastic lets it overshoot while dragged and
// springs back; with inertia it coasts after release. The normalized position is 0 at the
// bottom / left and 1 at the top / right of the content.
#pragma once

#include "engine/assets/EnumNames.h"
#include "engine/core/Component.h"
#include "engine/math/Rect.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/UiEvent.h"

namespace dv {

class RectTransform;
template <class T, class Owner> class TypeBuilder;

class ScrollRect : public ComponentT<ScrollRect>,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    ScrollRect() = default;
    ScrollRect(const ScrollRect& other);

    static void Reflect(TypeBuilder<ScrollRect, Component>& b);

    Handle<RectTransform> content;
    Handle<RectTransform> viewport; ///< its own rect when empty
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f; ///< seconds to spring back, roughly
    bool inertia = true;
    float decelerationRate = 0.135f; ///< velocity kept after one second of coasting
    float scrollSensitivity = 20.0f; ///< layout units per wheel notch
    UiEvent<Vector2> onValueChanged; ///< the normalized position, when the content moved

    Vector2 NormalizedPosition() const {
        return {HorizontalNormalizedPosition(), VerticalNormalizedPosition()};
    }
    void SetNormalizedPosition(const Vector2& p);
    float HorizontalNormalizedPosition() const { return NormalizedOnAxis(0); }
    void SetHorizontalNormalizedPosition(float value) { SetNormalizedOnAxis(value, 0); }
    float VerticalNormalizedPosition() const { return NormalizedOnAxis(1); }
    void SetVerticalNormalizedPosition(float value) { SetNormalizedOnAxis(value, 1); }
    Vector2 Velocity() const { return velocity_; }
    void StopMovement() { velocity_ = Vector2::zero(); }

    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;
    void OnScroll(PointerEventData& eventData) override;
    void LateUpdate() override;
    void OnDisable() override;
    void RemapReferences(const HandleRemap& remap) override;

private:
    struct Bounds2 {
        Vector2 min, max;
        Vector2 Size() const { return max - min; }
    };
    RectTransform* ViewRect() const;
    void UpdateBounds() const;
    Vector2 CalculateOffset(const Vector2& delta) const;
    void SetContentAnchoredPosition(Vector2 position);
    float NormalizedOnAxis(int axis) const;
    void SetNormalizedOnAxis(float value, int axis);
    bool LocalCursor(const PointerEventData& eventData, Vector2& local) const;

    mutable Bounds2 viewBounds_, contentBounds_;
    Vector2 pointerStartLocalCursor_;
    Vector2 contentStartPosition_;
    Vector2 velocity_;
    Vector2 prevPosition_;
    bool dragging_ = false;
    bool hasPrev_ = false;
};

DV_ENUM_NAMES(ScrollRect::MovementType, {"Unrestricted", ScrollRect::MovementType::Unrestricted},
              {"Elastic", ScrollRect::MovementType::Elastic}, {"Clamped", ScrollRect::MovementType::Clamped})

} // namespace dv
