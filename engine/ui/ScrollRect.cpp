/*
 * Moves a content rect by changing its anchored position, driven by drags, the wheel, coasting or
 * a normalized position. UpdateBounds measures view and content in the viewport's space, and
 * CalculateOffset uses those cached bounds to find the correction that closes a gap at an edge, so
 * bounds must be refreshed before offsets are asked for. Drag handlers place the content directly,
 * while LateUpdate does the springing and coasting, samples the drag velocity and reports
 * movement.
 */
#include "engine/ui/ScrollRect.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

#include <cmath>

namespace dv {

namespace {

// How far an overstretched content actually moves: resistance grows as it is pulled further.
float RubberDelta(float overStretching, float viewSize) {
    // The result approaches viewSize but never exceeds it. With a view of 100, a pull of 100 gives
    // (1 - 1/1.55) * 100, about 35.5. The early return also avoids dividing by zero.
    if (viewSize <= 0) return 0;
    return (1.0f - 1.0f / (std::fabs(overStretching) * 0.55f / viewSize + 1.0f)) * viewSize *
           Mathf::Sign(overStretching);
}

} // namespace

void ScrollRect::Reflect(TypeBuilder<ScrollRect, Component>& b) {
    b.Field("content", &ScrollRect::content)
        .Field("viewport", &ScrollRect::viewport)
        .Field("horizontal", &ScrollRect::horizontal)
        .Field("vertical", &ScrollRect::vertical)
        .Field("movementType", &ScrollRect::movementType)
        .Field("elasticity", &ScrollRect::elasticity)
        .Field("inertia", &ScrollRect::inertia)
        .Field("decelerationRate", &ScrollRect::decelerationRate)
        .Field("scrollSensitivity", &ScrollRect::scrollSensitivity);
}

// Copies the settings only. Listeners, velocity, drag state and the previous position start fresh,
// so a copy made in mid-drag is not itself being dragged.
ScrollRect::ScrollRect(const ScrollRect& other)
    : ComponentT<ScrollRect>(other), content(other.content), viewport(other.viewport),
      horizontal(other.horizontal), vertical(other.vertical), movementType(other.movementType),
      elasticity(other.elasticity), inertia(other.inertia), decelerationRate(other.decelerationRate),
      scrollSensitivity(other.scrollSensitivity) {}

RectTransform* ScrollRect::ViewRect() const {
    if (RectTransform* v = viewport.Get()) return v;
    return RectTransform::Of(GetGameObject());
}

// Refreshes the mutable cached bounds, which is why const getters can call it. Without content,
// the content bounds equal the view, so no offset results. Without a view, the old bounds stay.
void ScrollRect::UpdateBounds() const {
    RectTransform* view = ViewRect();
    RectTransform* c = content.Get();
    if (!view) return;
    const Rect vr = view->GetRect();
    viewBounds_ = {vr.min(), vr.max()};
    if (!c) {
        contentBounds_ = viewBounds_;
        return;
    }
    // The content's corners in the viewport's space.
    const Matrix4x4 toView = view->WorldToLocalMatrix() * c->LocalToWorldMatrix();
    // All corners are transformed and enclosed, so rotated or scaled content gets its axis-aligned
    // extent in the view. The infinities make the first corner set both limits.
    Vector2 lo(INFINITY, INFINITY), hi(-INFINITY, -INFINITY);
    for (const Vector3& corner : c->GetLocalCorners()) {
        const Vector3 p = toView.MultiplyPoint3x4(corner);
        lo = Vector2::Min(lo, Vector2(p.x, p.y));
        hi = Vector2::Max(hi, Vector2(p.x, p.y));
    }
    // Content smaller than the view counts as filling it, placed by its pivot.
    const Vector2 pivot = c->Pivot();
    for (int axis = 0; axis < 2; ++axis) {
        // With a view of 100, content of 60 and a vertical pivot of 1, the excess of 40 is all
        // added below, so the content rests against the top. With a pivot of 0.5, 20 goes on each
        // side.
        const float excess = (viewBounds_.max[axis] - viewBounds_.min[axis]) - (hi[axis] - lo[axis]);
        if (excess > 0) {
            lo[axis] -= excess * pivot[axis];
            hi[axis] += excess * (1.0f - pivot[axis]);
        }
    }
    contentBounds_ = {lo, hi};
}

// Returns what must be added to a move of `delta` so that no gap shows at an edge. With a view of
// 0..100 and content of 0..300, a delta of +20 leaves a gap of 20 at the low edge and gives -20.
// Since UpdateBounds pads small content to the view's size, gaps do not open at both edges of an
// axis. Differences within 0.001 are ignored.
Vector2 ScrollRect::CalculateOffset(const Vector2& delta) const {
    Vector2 offset;
    if (movementType == MovementType::Unrestricted) return offset;
    const Vector2 min = contentBounds_.min + delta, max = contentBounds_.max + delta;
    if (horizontal) {
        const float minOffset = viewBounds_.min.x - min.x, maxOffset = viewBounds_.max.x - max.x;
        if (minOffset < -0.001f)
            offset.x = minOffset;
        else if (maxOffset > 0.001f)
            offset.x = maxOffset;
    }
    if (vertical) {
        const float minOffset = viewBounds_.min.y - min.y, maxOffset = viewBounds_.max.y - max.y;
        if (maxOffset > 0.001f)
            offset.y = maxOffset;
        else if (minOffset < -0.001f)
            offset.y = minOffset;
    }
    return offset;
}

void ScrollRect::SetContentAnchoredPosition(Vector2 position) {
    RectTransform* c = content.Get();
    if (!c) return;
    const Vector2 current = c->AnchoredPosition();
    // A locked axis keeps its current position whatever the caller computed, so callers need not
    // mask their moves.
    if (!horizontal) position.x = current.x;
    if (!vertical) position.y = current.y;
    if (position == current) return;
    c->SetAnchoredPosition(position);
    UpdateBounds();
}

bool ScrollRect::LocalCursor(const PointerEventData& eventData, Vector2& local) const {
    RectTransform* view = ViewRect();
    return view && RectTransformUtility::ScreenPointToLocalPointInRectangle(*view, eventData.position, local);
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& eventData) {
    // Stops coasting before a drag starts, so the content halts even when no OnBeginDrag follows.
    if (eventData.button == PointerButton::Left) velocity_ = Vector2::zero();
}

void ScrollRect::OnBeginDrag(PointerEventData& eventData) {
    if (eventData.button != PointerButton::Left || !IsActiveAndEnabled() || !content) return;
    UpdateBounds();
    // If the cursor has no local point, dragging_ stays false and OnDrag ignores the following
    // moves.
    if (!LocalCursor(eventData, pointerStartLocalCursor_)) return;
    contentStartPosition_ = content->AnchoredPosition();
    dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& eventData) {
    if (!dragging_ || eventData.button != PointerButton::Left || !IsActiveAndEnabled() || !content) return;
    Vector2 cursor;
    if (!LocalCursor(eventData, cursor)) return;
    UpdateBounds();
    // The position is worked out from the drag's start, not from the last event, so edge
    // corrections do not build up and the content follows the cursor again once it returns.
    Vector2 position = contentStartPosition_ + (cursor - pointerStartLocalCursor_);
    const Vector2 offset = CalculateOffset(position - content->AnchoredPosition());
    position += offset;
    // `position` is now at the edge, and subtracting the damped offset puts part of the overshoot
    // back. For an offset of -100 in a view of 100, the content ends about 35.5 past the edge.
    if (movementType == MovementType::Elastic) {
        if (offset.x != 0) position.x -= RubberDelta(offset.x, viewBounds_.Size().x);
        if (offset.y != 0) position.y -= RubberDelta(offset.y, viewBounds_.Size().y);
    }
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData& eventData) {
    if (eventData.button == PointerButton::Left) dragging_ = false;
}

void ScrollRect::OnScroll(PointerEventData& eventData) {
    if (!IsActiveAndEnabled() || !content) return;
    UpdateBounds();
    Vector2 delta = eventData.scrollDelta;
    delta.y *= -1; // a wheel turned up shows what is above: the content moves down
    if (vertical && !horizontal) {
        // On a one-axis view the stronger wheel direction drives the free axis: after the flip,
        // (3, -1) becomes (0, 3) when only vertical scrolling is on.
        if (std::fabs(delta.x) > std::fabs(delta.y)) delta.y = delta.x;
        delta.x = 0;
    }
    if (horizontal && !vertical) {
        if (std::fabs(delta.y) > std::fabs(delta.x)) delta.x = delta.y;
        delta.y = 0;
    }
    Vector2 position = content->AnchoredPosition() + delta * scrollSensitivity;
    // Elastic content may pass the edge here; LateUpdate springs it back.
    if (movementType == MovementType::Clamped)
        position += CalculateOffset(position - content->AnchoredPosition());
    SetContentAnchoredPosition(position);
    eventData.Use();
}

void ScrollRect::LateUpdate() {
    RectTransform* c = content.Get();
    if (!c) return;
    // Pending layout must be applied first, or the bounds would be measured from outdated rects.
    Canvas::ForceUpdateCanvases();
    UpdateBounds();
    // Unscaled time keeps scrolling alive while game time is paused or slowed.
    const float dt = Time::UnscaledDeltaTime();
    const Vector2 offset = CalculateOffset(Vector2::zero());
    if (dt > 0 && !dragging_ && (offset != Vector2::zero() || velocity_ != Vector2::zero())) {
        Vector2 position = c->AnchoredPosition();
        for (int axis = 0; axis < 2; ++axis) {
            if (movementType == MovementType::Elastic && offset[axis] != 0) {
                // Spring back: close most of the gap within about `elasticity` seconds.
                const float k = 1.0f - std::exp(-dt * 4.0f / std::max(elasticity, 1e-3f));
                position[axis] += std::fabs(offset[axis]) < 0.5f ? offset[axis] : offset[axis] * k;
                velocity_[axis] = 0;
            } else if (inertia) {
                // Raising the rate to dt makes the decay independent of frame rate: at 0.135, a
                // velocity of 1000 falls to about 367 after half a second. Below 1 it is set to
                // zero so coasting ends.
                velocity_[axis] *= std::pow(decelerationRate, dt);
                if (std::fabs(velocity_[axis]) < 1) velocity_[axis] = 0;
                position[axis] += velocity_[axis] * dt;
            } else {
                velocity_[axis] = 0;
            }
        }
        if (movementType == MovementType::Clamped)
            position += CalculateOffset(position - c->AnchoredPosition());
        SetContentAnchoredPosition(position);
    }
    if (dragging_ && inertia && dt > 0) {
        // Velocity is sampled from the content's real movement since the last LateUpdate, then
        // blended in to smooth uneven frames; at dt 0.02 the new sample weighs 0.2. OnEndDrag
        // leaves it for coasting.
        const Vector2 newVelocity = (c->AnchoredPosition() - prevPosition_) / dt;
        velocity_ = Vector2::Lerp(velocity_, newVelocity, dt * 10);
    }
    // Comparing positions catches moves from any source, including scripts. hasPrev_ suppresses
    // the event on the first pass, when there is nothing to compare with.
    if (hasPrev_ && c->AnchoredPosition() != prevPosition_) onValueChanged.Invoke(NormalizedPosition());
    // Read again after the event, so a move made by a listener does not raise another event next
    // frame.
    prevPosition_ = c->AnchoredPosition();
    hasPrev_ = true;
}

void ScrollRect::OnDisable() {
    dragging_ = false;
    velocity_ = Vector2::zero();
}

float ScrollRect::NormalizedOnAxis(int axis) const {
    Canvas::ForceUpdateCanvases();
    UpdateBounds();
    const float contentSize = contentBounds_.Size()[axis], viewSize = viewBounds_.Size()[axis];
    // With nothing hidden the division below would be by zero or nearly so, so the result is just
    // 0 or 1. Otherwise, a view of 0..100 over content of -50..250 gives 50 / 200 = 0.25.
    if (contentSize <= viewSize + 1e-4f)
        return viewBounds_.min[axis] > contentBounds_.min[axis] + 1e-4f ? 1.0f : 0.0f;
    return (viewBounds_.min[axis] - contentBounds_.min[axis]) / (contentSize - viewSize);
}

void ScrollRect::SetNormalizedOnAxis(float value, int axis) {
    RectTransform* c = content.Get();
    if (!c) return;
    Canvas::ForceUpdateCanvases();
    UpdateBounds();
    const float hidden = contentBounds_.Size()[axis] - viewBounds_.Size()[axis];
    // For a view of 0..100, content of 0..300 and value 0.5, 200 is hidden, so the content's low
    // edge must be at -100 and the position shifts by -100. The value is not clamped, and the
    // horizontal and vertical switches are not consulted.
    const float contentMin = viewBounds_.min[axis] - value * hidden;
    Vector2 position = c->AnchoredPosition();
    const float target = position[axis] + contentMin - contentBounds_.min[axis];
    if (std::fabs(target - position[axis]) <= 0.01f) return;
    position[axis] = target;
    c->SetAnchoredPosition(position);
    // Otherwise leftover coasting would carry the content away from the requested place.
    velocity_[axis] = 0;
    UpdateBounds();
}

void ScrollRect::SetNormalizedPosition(const Vector2& p) {
    SetNormalizedOnAxis(p.x, 0);
    SetNormalizedOnAxis(p.y, 1);
}

// Handles are mapped one by one, so a new Handle field needs its own line here.
void ScrollRect::RemapReferences(const HandleRemap& remap) {
    content = remap.Map(content);
    viewport = remap.Map(viewport);
}

} // namespace dv
