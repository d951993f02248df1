#include "engine/ui/LayoutElement.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace dv {

bool LayoutElement::LayoutInputChanged() {
    const Snapshot now = Current();
    if (now == watched_) return false;
    watched_ = now;
    return true;
}

void LayoutElement::OnEnable() {
    if (RectTransform* r = RectTransform::Of(GetGameObject())) r->MarkLayoutDirty();
}

void LayoutElement::OnDisable() {
    if (RectTransform* r = RectTransform::Of(GetGameObject())) r->MarkLayoutDirty();
}

} // namespace dv
