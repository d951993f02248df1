/*
 * Turns a screen size and density into the scale factor of a canvas, by one of three modes, and
 * keeps the result finite and positive. The calculation changes no state, so it can be called at
 * any time. Enabling or disabling the scaler only marks the layout dirty.
 */
#include "engine/ui/CanvasScaler.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace dv {

void CanvasScaler::Reflect(TypeBuilder<CanvasScaler, Component>& b) {
    b.Field("uiScaleMode", &CanvasScaler::uiScaleMode)
        .Field("scaleFactor", &CanvasScaler::scaleFactor)
        .Field("referenceResolution", &CanvasScaler::referenceResolution)
        .Field("screenMatchMode", &CanvasScaler::screenMatchMode)
        .Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight)
        .Field("fallbackScreenDPI", &CanvasScaler::fallbackScreenDPI)
        .Field("defaultSpriteDPI", &CanvasScaler::defaultSpriteDPI);
}

float CanvasScaler::ComputeScaleFactor(const Vector2& screen, float dpi) const {
    float scale = 1.0f;
    switch (uiScaleMode) {
    case ScaleMode::ConstantPixelSize:
        scale = scaleFactor;
        break;
    case ScaleMode::ScaleWithScreenSize: {
        // The floor of 1 keeps a zero or negative reference size out of the divisions below.
        const float refW = std::max(referenceResolution.x, 1.0f);
        const float refH = std::max(referenceResolution.y, 1.0f);
        const float kx = screen.x / refW;
        const float ky = screen.y / refH;
        switch (screenMatchMode) {
        case ScreenMatchMode::MatchWidthOrHeight: {
            // Blending in log space keeps 0.5 neutral: a screen twice as wide and half as tall stays at 1.
            const float t = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
            // A 1600x600 screen against 800x600 gives kx 2 and ky 1; with t at 0.5 the log is 0.5
            // and the scale about 1.41.
            const float logScale = std::log2(kx) + (std::log2(ky) - std::log2(kx)) * t;
            scale = std::exp2(logScale);
            break;
        }
        case ScreenMatchMode::Expand:
            // For 1600x600 against 800x600 this gives 1, and Shrink gives 2. The smaller ratio
            // keeps the whole reference area on screen; the larger one lets it overflow on one
            // axis.
            scale = std::min(kx, ky);
            break;
        case ScreenMatchMode::Shrink:
            scale = std::max(kx, ky);
            break;
        }
        break;
    }
    case ScaleMode::ConstantPhysicalSize: {
        const float d = dpi > 0 ? dpi : fallbackScreenDPI;
        scale = d / std::max(defaultSpriteDPI, 1.0f);
        break;
    }
    }
    // A screen of size 0x0 makes the blended logs NaN, which becomes 1. Zero or negative factors
    // rise to 1e-4, since the canvas divides the screen size by this value.
    return std::isfinite(scale) ? std::max(scale, 1e-4f) : 1.0f;
}

void CanvasScaler::OnEnable() {
    RectTransform::MarkLayoutDirty(GetGameObject());
}

void CanvasScaler::OnDisable() {
    RectTransform::MarkLayoutDirty(GetGameObject());
}

} // namespace dv
