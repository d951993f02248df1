// The transform of an interface object: a rectangle placed by anchors in its parent's rectangle.
// Anchors (fractions of the parent rect), pivot (fraction of its own rect), anchored position (pivot
// offset from the anchor reference point) and size delta (size beyond the anchors' span) are the
// source of truth; the local position is kept in step with them, so world queries of Transform hold.
// Moving it through the plain Transform API (local or world position, re-parenting) updates the
// anchored position to match. Under a screen-space canvas, world units are screen pixels.
#pragma once

#include "engine/core/Transform.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

#include <array>

namespace dv {

template <class T, class Owner> class TypeBuilder;

class RectTransform : public Transform {
public:
    enum class Edge { Left, Right, Top, Bottom };
    enum class Axis { Horizontal = 0, Vertical = 1 };

    RectTransform() = default;
    RectTransform(const RectTransform& other);
    /// Fields as data files write them; read values take effect when the object wakes.
    static void Reflect(TypeBuilder<RectTransform, Component>& b);

    Vector2 AnchorMin() const { return anchorMin_; }
    void SetAnchorMin(const Vector2& anchor);
    Vector2 AnchorMax() const { return anchorMax_; }
    void SetAnchorMax(const Vector2& anchor);
    void SetAnchors(const Vector2& anchorMin, const Vector2& anchorMax);
    Vector2 Pivot() const { return pivot_; }
    void SetPivot(const Vector2& pivot);
    Vector2 AnchoredPosition() const { return anchoredPosition_; }
    void SetAnchoredPosition(const Vector2& position);
    Vector2 SizeDelta() const { return sizeDelta_; }
    void SetSizeDelta(const Vector2& size);
    /// Lower-left corner relative to the lower-left anchor.
    Vector2 OffsetMin() const { return AnchoredPosition() - Vector2::Scale(sizeDelta_, pivot_); }
    void SetOffsetMin(const Vector2& offset);
    /// Upper-right corner relative to the upper-right anchor.
    Vector2 OffsetMax() const {
        return AnchoredPosition() + Vector2::Scale(sizeDelta_, Vector2::one() - pivot_);
    }
    void SetOffsetMax(const Vector2& offset);

    /// The rectangle in local space: the pivot is at the origin.
    Rect GetRect() const;
    /// Bottom-left, top-left, top-right, bottom-right.
    std::array<Vector3, 4> GetLocalCorners() const;
    std::array<Vector3, 4> GetWorldCorners() const;
    /// Bounding box of the world corners (screen pixels under an overlay canvas).
    Rect WorldRect() const;

    /// Sets the size along one axis, keeping the anchors.
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    /// Anchors to one edge of the parent and places the rect `inset` from it with the given size.
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

    /// Re-derives the local position of this rect and its descendants from their anchors now.
    void ForceUpdateRectTransforms();

    /// Tells the canvas above that it must lay out and re-cache on its next update.
    void MarkLayoutDirty();
    /// The same for the rect of `object`, if it has one (components call it when they come and go).
    static void MarkLayoutDirty(const GameObject& object);
    /// The outermost rect of this one's tree (itself when its parent is not a rect).
    RectTransform& TopMostRect();
    /// Bumped whenever a rect moves to another parent or dies (every canvas re-checks its tree).
    static uint64_t StructureVersion();

    /// The rect transform of an object, or null when it has a plain transform.
    static RectTransform* Of(Transform& transform);
    static RectTransform* Of(const GameObject& object);

    std::unique_ptr<Component> Clone() const override { return std::make_unique<RectTransform>(*this); }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

protected:
    void OnTransformChanged() override;

private:
    friend class Canvas;

    /// While set, changes do not mark trees dirty (the canvas's own layout pass).
    static void SuppressDirty(bool suppress);

    Rect ParentRect() const;
    Vector2 AnchorReference(const Rect& parentRect) const;
    void ApplyAnchoredPosition();
    void BackComputeAnchoredPosition();
    void Refresh();
    void RefreshChildren();
    void SyncWithParent();
    void EnsureSynced();
    void RectChanged();

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 anchoredPosition_;
    Vector2 sizeDelta_{100.0f, 100.0f};

    static constexpr uint64_t kUnknownParent = ~uint64_t(0);
    uint64_t lastParentKey_ = 0; ///< identity of the parent the local position was derived under
    Vector3 lastLocal_;          ///< local position as last derived or seen
    mutable Rect cachedRect_;
    mutable uint64_t cachedEpoch_ = 0;
    bool syncing_ = false;
    bool layoutDirty_ = true; ///< meaningful on the top-most rect: its tree needs a canvas update
};

} // namespace dv
