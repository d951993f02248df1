// Chooses the scale factor of the canvas on the same object from the screen: constant, following
// the screen size against a reference resolution, or following the screen density.
#pragma once

#include "engine/assets/EnumNames.h"
#include "engine/core/Component.h"
#include "engine/math/Vector2.h"

namespace dv {

template <class T, class Owner> class TypeBuilder;

class CanvasScaler : public ComponentT<CanvasScaler> {
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize, ConstantPhysicalSize };
    enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

    static void Reflect(TypeBuilder<CanvasScaler, Component>& b);

    ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
    float scaleFactor = 1.0f;                    ///< ConstantPixelSize
    Vector2 referenceResolution{800.0f, 600.0f}; ///< ScaleWithScreenSize: the layout's design size
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    float matchWidthOrHeight = 0.0f; ///< 0 follows the width, 1 the height, between them in log space
    float fallbackScreenDPI = 96.0f; ///< ConstantPhysicalSize when the screen reports no density
    float defaultSpriteDPI = 96.0f;  ///< ConstantPhysicalSize: the density the layout was made for

    /// The factor for a screen of this size and density (never below 1e-4).
    float ComputeScaleFactor(const Vector2& screenSize, float dpi) const;

    void OnEnable() override;
    void OnDisable() override;
};

DV_ENUM_NAMES(CanvasScaler::ScaleMode, {"ConstantPixelSize", CanvasScaler::ScaleMode::ConstantPixelSize},
              {"ScaleWithScreenSize", CanvasScaler::ScaleMode::ScaleWithScreenSize},
              {"ConstantPhysicalSize", CanvasScaler::ScaleMode::ConstantPhysicalSize})
DV_ENUM_NAMES(CanvasScaler::ScreenMatchMode,
              {"MatchWidthOrHeight", CanvasScaler::ScreenMatchMode::MatchWidthOrHeight},
              {"Expand", CanvasScaler::ScreenMatchMode::Expand},
              {"Shrink", CanvasScaler::ScreenMatchMode::Shrink})

} // namespace dv
