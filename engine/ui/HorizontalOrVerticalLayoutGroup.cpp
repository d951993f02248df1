/*
 * Measures children and then places them in one row or column, with axis 0 for widths and axis 1
 * for heights. CalcAlongAxis folds the child sizes into totals stored per axis, and
 * SetChildrenAlongAxis compares those totals with the rect's real size to hand out space. For each
 * axis the calculation therefore has to come before the placement, on the same child list. Both
 * take their child sizes from GetChildSizes, so the totals and the placement follow the same
 * rules.
 */
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

#include "engine/assets/TypeBuilder.h"
#include "engine/math/Mathf.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace dv {

void HorizontalOrVerticalLayoutGroup::Reflect(TypeBuilder<HorizontalOrVerticalLayoutGroup, Component>& b) {
    b.Inherit<LayoutGroup>()
        .Field("spacing", &HorizontalOrVerticalLayoutGroup::spacing)
        .Field("childControlWidth", &HorizontalOrVerticalLayoutGroup::childControlWidth)
        .Field("childControlHeight", &HorizontalOrVerticalLayoutGroup::childControlHeight)
        .Field("childForceExpandWidth", &HorizontalOrVerticalLayoutGroup::childForceExpandWidth)
        .Field("childForceExpandHeight", &HorizontalOrVerticalLayoutGroup::childForceExpandHeight);
}

void HorizontalOrVerticalLayoutGroup::GetChildSizes(const Child& child, int axis, bool controlSize,
                                                    bool forceExpand, float& min, float& preferred,
                                                    float& flexible) const {
    if (!controlSize) {
        // A child the group does not size counts with its current size as both min and preferred,
        // so lack of room never shrinks its cell.
        min = child.rect->SizeDelta()[axis];
        preferred = min;
        flexible = 0;
    } else {
        min = ChildMin(child, axis);
        preferred = ChildPreferred(child, axis);
        flexible = ChildFlexible(child, axis);
    }
    // This applies to uncontrolled children too: their cell grows, while the child keeps its size
    // and is aligned inside the cell.
    if (forceExpand) flexible = std::max(flexible, 1.0f);
}

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, bool isVertical) {
    const float combinedPadding = float(axis == 0 ? padding.Horizontal() : padding.Vertical());
    const bool controlSize = axis == 0 ? childControlWidth : childControlHeight;
    const bool forceExpand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    float totalMin = combinedPadding, totalPreferred = combinedPadding, totalFlexible = 0;
    // True when the axis runs across the line of children: heights in a row, or widths in a
    // column.
    const bool alongOtherAxis = isVertical ^ (axis == 1);
    for (const Child& child : rectChildren_) {
        float min, preferred, flexible;
        GetChildSizes(child, axis, controlSize, forceExpand, min, preferred, flexible);
        if (alongOtherAxis) {
            // Across the line the largest child decides the total; along it the sizes and gaps add
            // up.
            totalMin = std::max(min + combinedPadding, totalMin);
            totalPreferred = std::max(preferred + combinedPadding, totalPreferred);
            totalFlexible = std::max(flexible, totalFlexible);
        } else {
            totalMin += min + spacing;
            totalPreferred += preferred + spacing;
            totalFlexible += flexible;
        }
    }
    // The loop added a gap after each child, one too many. Three children of 10 with spacing 5 and
    // no padding give 45, then 40. An empty group keeps just its padding.
    if (!alongOtherAxis && !rectChildren_.empty()) {
        totalMin -= spacing;
        totalPreferred -= spacing;
    }
    totalPreferred = std::max(totalMin, totalPreferred);
    SetLayoutInputForAxis(totalMin, totalPreferred, totalFlexible, axis);
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, bool isVertical) {
    RectTransform* own = OwnRect();
    if (!own) return;
    const float size = own->GetRect().size()[axis];
    const bool controlSize = axis == 0 ? childControlWidth : childControlHeight;
    const bool forceExpand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    const float alignment = GetAlignmentOnAxis(axis);
    const bool alongOtherAxis = isVertical ^ (axis == 1);
    const float axisPadding = float(axis == 0 ? padding.Horizontal() : padding.Vertical());

    if (alongOtherAxis) {
        const float innerSize = size - axisPadding;
        for (const Child& child : rectChildren_) {
            float min, preferred, flexible;
            GetChildSizes(child, axis, controlSize, forceExpand, min, preferred, flexible);
            // A flexible child may fill the inner size, others stop at preferred, and none goes
            // below min even if it overflows. With an inner size of 100, min 20 and preferred 60,
            // the result is 60, or 100 when flexible. The inner max keeps the upper bound from
            // falling below the lower one, which std::clamp requires.
            const float required = std::clamp(innerSize, min, std::max(min, flexible > 0 ? size : preferred));
            const float start = GetStartOffset(axis, required);
            if (controlSize) {
                SetChildAlongAxis(*child.rect, axis, start, required);
            } else {
                // The child keeps its size and moves within its cell: a child of 40 in a cell of
                // 100 at alignment 0.5 shifts by 30.
                const float offsetInCell = (required - child.rect->SizeDelta()[axis]) * alignment;
                SetChildAlongAxis(*child.rect, axis, start + offsetInCell);
            }
        }
        return;
    }

    float pos = float(axis == 0 ? padding.left : padding.top);
    float flexibleMultiplier = 0;
    // The stored totals already include padding, so they compare with the full size, not the inner
    // one.
    const float surplus = size - totalPreferred_[axis];
    if (surplus > 0) {
        // With no flexible child to take the spare room, the whole line is shifted by the
        // alignment. GetStartOffset adds the padding again, so it is taken off the argument.
        if (totalFlexible_[axis] == 0)
            pos = GetStartOffset(axis, totalPreferred_[axis] - axisPadding);
        else if (totalFlexible_[axis] > 0)
            flexibleMultiplier = surplus / totalFlexible_[axis];
    }
    float minMaxLerp = 0;
    // Equal totals would divide by zero. Otherwise a size of 150 between min 100 and preferred 200
    // gives 0.5, and a child with min 20 and preferred 60 gets 40.
    if (totalMin_[axis] != totalPreferred_[axis])
        minMaxLerp = Mathf::Clamp01((size - totalMin_[axis]) / (totalPreferred_[axis] - totalMin_[axis]));
    for (const Child& child : rectChildren_) {
        float min, preferred, flexible;
        GetChildSizes(child, axis, controlSize, forceExpand, min, preferred, flexible);
        // Spare room is split by flexible weight: a surplus of 30 over weights 1 and 2 adds 10 and
        // 20.
        const float childSize = Mathf::Lerp(min, preferred, minMaxLerp) + flexible * flexibleMultiplier;
        if (controlSize) {
            SetChildAlongAxis(*child.rect, axis, pos, childSize);
        } else {
            const float offsetInCell = (childSize - child.rect->SizeDelta()[axis]) * alignment;
            SetChildAlongAxis(*child.rect, axis, pos + offsetInCell);
        }
        pos += childSize + spacing;
    }
}

// Stores the new values as it compares, so one edit is reported by one call and the next call
// returns false.
bool HorizontalOrVerticalLayoutGroup::OwnInputChanged() {
    const Snapshot now{
        spacing, {childControlWidth, childControlHeight, childForceExpandWidth, childForceExpandHeight}};
    if (now == watched_) return false;
    watched_ = now;
    return true;
}

} // namespace dv
