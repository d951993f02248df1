// Base of everything the interface draws (images, texts): a colour, whether it catches pointer
// rays, a tint that selectables lay over the colour, and local-space geometry for the renderer.
// Graphics are found by the canvas's pass; enabling or disabling one re-caches its canvas.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/ui/UiVertex.h"

#include <vector>

namespace dv {

class Canvas;
class RectTransform;

template <class T, class Owner> class TypeBuilder;

class Graphic : public Component {
public:
    Graphic() = default;
    Graphic(const Graphic& other);
    static void Reflect(TypeBuilder<Graphic, Component>& b);

    Color color = Color::white();
    bool raycastTarget = true; ///< false: pointer rays pass through to what lies below

    /// Null when the object has a plain transform (it then never draws or catches rays).
    RectTransform* GetRectTransform() const;
    /// The nearest enabled canvas on this object or above it.
    Canvas* GetCanvas() const;

    /// Colour laid over `color` by button states and toggles (as a canvas renderer's colour).
    Color TintColor() const { return tint_; }
    void SetTintColor(const Color& tint) { tint_ = tint; }
    /// color x tint x the alpha of the enclosing canvas groups: what the renderer draws with.
    Color FinalColor() const;

    /// Beyond its rectangle, whether a point in local space catches the ray (all do by default).
    virtual bool IsRaycastLocationValid(const Vector2& /*localPoint*/) const { return true; }
    /// Triangles in local space; the base draws the rectangle in the final colour.
    virtual void PopulateMesh(std::vector<UiVertex>& out) const;

    /// Marks the canvas tree for layout (for changes the canvas cannot see by itself).
    void SetLayoutDirty() const;

    void OnEnable() override;
    void OnDisable() override;

protected:
    static void AddQuad(std::vector<UiVertex>& out, const Vector2& min, const Vector2& max,
                        const Vector2& uvMin, const Vector2& uvMax, const Color& c);

private:
    mutable RectTransform* rect_ = nullptr;
    mutable bool rectResolved_ = false;
    Color tint_ = Color::white();
};

} // namespace dv
