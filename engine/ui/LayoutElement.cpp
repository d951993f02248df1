/*
 * Tells the layout system when the override values matter anew. Edited fields are found by
 * comparing them with a stored snapshot, while enabling or disabling marks the layout dirty
 * directly.
 */
#include "engine/ui/LayoutElement.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace dv {

void LayoutElement::Reflect(TypeBuilder<LayoutElement, Component>& b) {
    b.Field("ignoreLayout", &LayoutElement::ignoreLayout)
        .Field("minWidth", &LayoutElement::minWidth)
        .Field("minHeight", &LayoutElement::minHeight)
        .Field("preferredWidth", &LayoutElement::preferredWidth)
        .Field("preferredHeight", &LayoutElement::preferredHeight)
        .Field("flexibleWidth", &LayoutElement::flexibleWidth)
        .Field("flexibleHeight", &LayoutElement::flexibleHeight)
        .Field("layoutPriority", &LayoutElement::layoutPriority);
}

// Storing the snapshot makes each edit count once. It starts zeroed while the size fields default
// to -1, so the first call on a default element returns true.
bool LayoutElement::LayoutInputChanged() {
    const Snapshot now = Current();
    if (now == watched_) return false;
    watched_ = now;
    return true;
}

void LayoutElement::OnEnable() {
    RectTransform::MarkLayoutDirty(GetGameObject());
}

void LayoutElement::OnDisable() {
    RectTransform::MarkLayoutDirty(GetGameObject());
}

} // namespace dv
