/*
 * Resizes the fitter's own rect, one axis at a time, to the min or preferred size LayoutUtility
 * reports for it. Both layout passes end in Fit. The fit modes are plain public fields, so a
 * change to them is found by comparing them with the last values seen.
 */
#include "engine/ui/ContentSizeFitter.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RectTransform.h"

namespace dv {

void ContentSizeFitter::Reflect(TypeBuilder<ContentSizeFitter, Component>& b) {
    b.Field("horizontalFit", &ContentSizeFitter::horizontalFit)
        .Field("verticalFit", &ContentSizeFitter::verticalFit);
}

void ContentSizeFitter::Fit(int axis) {
    const FitMode mode = axis == 0 ? horizontalFit : verticalFit;
    // An unconstrained axis is not written at all, so a size set elsewhere stays.
    if (mode == FitMode::Unconstrained) return;
    RectTransform* rt = RectTransform::Of(GetGameObject());
    if (!rt) return;
    const float size = mode == FitMode::MinSize ? LayoutUtility::GetMinSize(*rt, axis)
                                                : LayoutUtility::GetPreferredSize(*rt, axis);
    rt->SetSizeWithCurrentAnchors(axis == 0 ? RectTransform::Axis::Horizontal : RectTransform::Axis::Vertical,
                                  size);
}

bool ContentSizeFitter::LayoutInputChanged() {
    // Comparing also stores the new modes, so each change is reported once and a second call
    // returns false.
    if (watched_[0] == horizontalFit && watched_[1] == verticalFit) return false;
    watched_[0] = horizontalFit;
    watched_[1] = verticalFit;
    return true;
}

void ContentSizeFitter::OnEnable() {
    RectTransform::MarkLayoutDirty(GetGameObject());
}

void ContentSizeFitter::OnDisable() {
    RectTransform::MarkLayoutDirty(GetGameObject());
}

} // namespace dv
