/*
 * Switching the mask on or off marks its tree's layout dirty, so the canvas updates it.
 */
#include "engine/ui/RectMask2D.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace dv {

void RectMask2D::OnEnable() {
    RectTransform::MarkLayoutDirty(GetGameObject());
}

void RectMask2D::OnDisable() {
    RectTransform::MarkLayoutDirty(GetGameObject());
}

} // namespace dv
