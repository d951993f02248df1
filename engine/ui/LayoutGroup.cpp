/*
 * Supplies what layout groups share: gathering children, storing totals per axis, and turning
 * alignment and padding into positions. CalculateLayoutInputHorizontal fills the child and element
 * lists, and the ChildMin, ChildPreferred and ChildFlexible queries read them, so it has to run
 * before any query and again after the children change.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/assets/TypeBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RectTransform.h"

namespace dv {

void LayoutGroup::Reflect(TypeBuilder<LayoutGroup, Component>& b) {
    b.Field("padding", &LayoutGroup::padding).Field("childAlignment", &LayoutGroup::childAlignment);
}

// Only the settings are copied. The child list holds pointers to the other group's children, so
// the copy has to gather its own.
LayoutGroup::LayoutGroup(const LayoutGroup& other)
    : Component(other), padding(other.padding), childAlignment(other.childAlignment) {}

RectTransform* LayoutGroup::OwnRect() const {
    return RectTransform::Of(GetGameObject());
}

void LayoutGroup::CalculateLayoutInputHorizontal() {
    // Clearing comes before the rect check, so a group without a rect ends up with no children
    // instead of stale pointers.
    rectChildren_.clear();
    childElements_.clear();
    RectTransform* own = OwnRect();
    if (!own) return;
    for (Transform* t : own->Children()) {
        if (!t->GetGameObject().ActiveInHierarchy()) continue;
        RectTransform* r = RectTransform::Of(*t);
        if (!r || LayoutUtility::IgnoresLayout(*r)) continue;
        // All elements share one flat list, and each child keeps a start and a count. Children
        // with 2 and 1 elements get (0, 2) and (2, 1). Indices stay valid when the list grows and
        // reallocates.
        const size_t first = childElements_.size();
        const size_t count = LayoutUtility::GatherElements(*r, childElements_);
        rectChildren_.push_back({r, first, count});
    }
}

void LayoutGroup::SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis) {
    totalMin_[axis] = totalMin;
    totalPreferred_[axis] = totalPreferred;
    totalFlexible_[axis] = totalFlexible;
}

float LayoutGroup::GetAlignmentOnAxis(int axis) const {
    return axis == 0 ? HorizontalFraction(childAlignment) : VerticalFraction(childAlignment);
}

float LayoutGroup::GetStartOffset(int axis, float requiredSpaceWithoutPadding) const {
    const float required =
        requiredSpaceWithoutPadding + float(axis == 0 ? padding.Horizontal() : padding.Vertical());
    RectTransform* own = OwnRect();
    const float available = own ? own->GetRect().size()[axis] : 0;
    // With 200 available, padding of 10 on each side and 100 required, the surplus is 80; at
    // alignment 0.5 the start is 10 + 40 = 50. Content that is too large gives a negative surplus,
    // so it spills over on both sides when centred.
    const float surplus = available - required;
    return float(axis == 0 ? padding.left : padding.top) + surplus * GetAlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& rect, int axis, float pos) const {
    // Passes the current size back in, so only the position is meant to change.
    SetChildAlongAxis(rect, axis, pos, rect.SizeDelta()[axis]);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& rect, int axis, float pos, float size) const {
    // Positions run from the left edge horizontally and from the top edge vertically.
    rect.SetInsetAndSizeFromParentEdge(axis == 0 ? RectTransform::Edge::Left : RectTransform::Edge::Top, pos,
                                       size);
}

float LayoutGroup::ChildMin(const Child& c, int axis) const {
    return LayoutUtility::MinSize(childElements_, c.firstElement, c.elementCount, axis);
}

float LayoutGroup::ChildPreferred(const Child& c, int axis) const {
    return LayoutUtility::PreferredSize(childElements_, c.firstElement, c.elementCount, axis);
}

float LayoutGroup::ChildFlexible(const Child& c, int axis) const {
    return LayoutUtility::FlexibleSize(childElements_, c.firstElement, c.elementCount, axis);
}

bool LayoutGroup::LayoutInputChanged() {
    // Called first and unconditionally so that the subclass updates its own snapshot even when the
    // padding changed too. Skipping it would report the same edit again on the next call.
    bool changed = OwnInputChanged();
    if (!(padding == watchedPadding_) || childAlignment != watchedAlignment_) {
        watchedPadding_ = padding;
        watchedAlignment_ = childAlignment;
        changed = true;
    }
    return changed;
}

void LayoutGroup::OnEnable() {
    // A group switched on has to arrange its children even though none of its fields changed.
    RectTransform::MarkLayoutDirty(GetGameObject());
}
void LayoutGroup::OnDisable() {
    RectTransform::MarkLayoutDirty(GetGameObject());
}

} // namespace dv
