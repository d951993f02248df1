#include "engine/ui/ContentSizeFitter.h"

#include "engine/core/GameObject.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RectTransform.h"

namespace dv {

void ContentSizeFitter::Fit(int axis) {
    const FitMode mode = axis == 0 ? horizontalFit : verticalFit;
    if (mode == FitMode::Unconstrained) return;
    RectTransform* rt = RectTransform::Of(GetGameObject());
    if (!rt) return;
    const float size =
        mode == FitMode::MinSize ? LayoutUtility::GetMinSize(*rt, axis) : LayoutUtility::GetPreferredSize(*rt, axis);
    rt->SetSizeWithCurrentAnchors(axis == 0 ? RectTransform::Axis::Horizontal : RectTransform::Axis::Vertical, size);
}

bool ContentSizeFitter::LayoutInputChanged() {
    if (watched_[0] == horizontalFit && watched_[1] == verticalFit) return false;
    watched_[0] = horizontalFit;
    watched_[1] = verticalFit;
    return true;
}

void ContentSizeFitter::OnEnable() {
    if (RectTransform* r = RectTransform::Of(GetGameObject())) r->MarkLayoutDirty();
}

void ContentSizeFitter::OnDisable() {
    if (RectTransform* r = RectTransform::Of(GetGameObject())) r->MarkLayoutDirty();
}

} // namespace dv
