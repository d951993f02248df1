/*
 * Gives drawable components their rectangle, canvas, final colour and a default quad. PopulateMesh
 * combines the first and third into two triangles, while enabling and disabling go through the
 * same cached rectangle to mark the layout dirty.
 */
#include "engine/ui/Graphic.h"

#include "engine/assets/TypeBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiCast.h"

namespace dv {

void Graphic::Reflect(TypeBuilder<Graphic, Component>& b) {
    b.Field("color", &Graphic::color).Field("raycastTarget", &Graphic::raycastTarget);
}

// The cached rectangle is left out because it belongs to the other graphic's object; the copy
// resolves its own. The tint is not copied either and starts white.
Graphic::Graphic(const Graphic& other)
    : Component(other), color(other.color), raycastTarget(other.raycastTarget) {}

RectTransform* Graphic::GetRectTransform() const {
    // A separate flag lets a null result be cached too, so a plain transform is not looked up
    // again.
    if (!rectResolved_) {
        rect_ = RectTransform::Of(GetGameObject());
        rectResolved_ = true;
    }
    return rect_;
}

Canvas* Graphic::GetCanvas() const {
    for (Transform* t = &GetTransform(); t; t = t->Parent())
        for (const auto& c : t->GetGameObject().Components())
            if (auto* canvas = UiCast::At<Canvas>(c.get(), UiCast::RolesOf(*c).canvas);
                canvas && canvas->IsActiveAndEnabled())
                return canvas;
    return nullptr;
}

Color Graphic::FinalColor() const {
    Color c = color * tint_;
    c.a *= CanvasGroup::EffectiveAlpha(GetGameObject());
    return c;
}

void Graphic::AddQuad(std::vector<UiVertex>& out, const Vector2& min, const Vector2& max,
                      const Vector2& uvMin, const Vector2& uvMax, const Color& c) {
    const UiVertex bl{min, uvMin, c};
    const UiVertex tl{{min.x, max.y}, {uvMin.x, uvMax.y}, c};
    const UiVertex tr{max, uvMax, c};
    const UiVertex br{{max.x, min.y}, {uvMax.x, uvMin.y}, c};
    // Both triangles share the diagonal from bottom left to top right. Vertices are appended, so
    // several quads can build up one mesh.
    out.insert(out.end(), {bl, tl, tr, bl, tr, br});
}

void Graphic::PopulateMesh(std::vector<UiVertex>& out) const {
    RectTransform* rt = GetRectTransform();
    if (!rt) return;
    const Rect r = rt->GetRect();
    AddQuad(out, r.min(), r.max(), {0, 0}, {1, 1}, FinalColor());
}

void Graphic::SetLayoutDirty() const {
    if (RectTransform* rt = GetRectTransform()) rt->MarkLayoutDirty();
}

void Graphic::OnEnable() {
    SetLayoutDirty();
}
void Graphic::OnDisable() {
    SetLayoutDirty();
}

} // namespace dv
