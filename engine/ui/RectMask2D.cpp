#include "engine/ui/RectMask2D.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace dv {

void RectMask2D::OnEnable() {
    if (RectTransform* r = RectTransform::Of(GetGameObject())) r->MarkLayoutDirty();
}

void RectMask2D::OnDisable() {
    if (RectTransform* r = RectTransform::Of(GetGameObject())) r->MarkLayoutDirty();
}

} // namespace dv
