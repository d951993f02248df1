// An interface picture: a sprite (by asset path) or a solid colour, tinted by its colour, drawn
// whole, nine-sliced (borders keep their size, the middle stretches: panels and buttons of any
// size), or filled in part (horizontal, vertical or radial fills for progress bars and rings).
// PopulateMesh gives the exact filled shape, so what the renderer shows is what tests measure.
#pragma once

#include "engine/assets/EnumNames.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector4.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutInterfaces.h"

#include <string>

namespace dv {

class Image : public ComponentT<Image, Graphic>, public ILayoutElement, public ILayoutInput {
public:
    enum class Type { Simple, Sliced, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };
    // fillOrigin values by method.
    enum class OriginHorizontal { Left, Right };
    enum class OriginVertical { Bottom, Top };
    enum class Origin90 { BottomLeft, TopLeft, TopRight, BottomRight };
    enum class Origin180 { Bottom, Left, Top, Right };
    enum class Origin360 { Bottom, Right, Top, Left };

    static void Reflect(TypeBuilder<Image, Component>& b);

    std::string sprite; ///< asset path; empty draws a solid colour
    Vector2 spriteSize; ///< the sprite's size in pixels, zero while unknown (set by whoever loads it)
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0; ///< one of the Origin enums above, by fillMethod
    bool fillClockwise = true;
    bool preserveAspect = false; ///< fit the sprite's aspect inside the rect (needs spriteSize)
    Vector4 spriteBorder;        ///< sliced: left, bottom, right, top border in sprite pixels
    bool fillCenter = true;      ///< sliced: draw the middle piece

    float FillAmount() const { return fillAmount_ < 0 ? 0 : (fillAmount_ > 1 ? 1 : fillAmount_); }
    void SetFillAmount(float amount); ///< clamped to 0..1

    /// The rect the picture covers, after preserveAspect.
    Rect DrawingRect() const;
    void PopulateMesh(std::vector<UiVertex>& out) const override;
    /// Area of the drawn shape in local units (what a fill amount leaves visible).
    float FilledArea() const;
    /// Sets the rect's size to the sprite's size.
    void SetNativeSize();

    float PreferredWidth() const override { return spriteSize.x; }
    float PreferredHeight() const override { return spriteSize.y; }
    bool LayoutInputChanged() override;

private:
    void PopulateSliced(std::vector<UiVertex>& out, const Rect& r, const Color& c) const;

    float fillAmount_ = 1.0f;
    Vector2 watchedSize_;
};

DV_ENUM_NAMES(Image::Type, {"Simple", Image::Type::Simple}, {"Sliced", Image::Type::Sliced},
              {"Filled", Image::Type::Filled})
DV_ENUM_NAMES(Image::FillMethod, {"Horizontal", Image::FillMethod::Horizontal},
              {"Vertical", Image::FillMethod::Vertical}, {"Radial90", Image::FillMethod::Radial90},
              {"Radial180", Image::FillMethod::Radial180}, {"Radial360", Image::FillMethod::Radial360})

} // namespace dv
