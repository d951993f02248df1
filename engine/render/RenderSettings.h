// Scene-wide look: fog, ambient light and the sky material. One set for the running game; a scene
// loader sets it for each scene it loads, tests put it back with ResetToDefaults().
#pragma once

#include "engine/assets/EnumNames.h"
#include "engine/math/Color.h"
#include "engine/render/Material.h"

#include <cstdint>
#include <memory>

namespace dv {

enum class FogMode { Linear, Exponential, ExponentialSquared };
DV_ENUM_NAMES(FogMode, {"Linear", FogMode::Linear}, {"Exponential", FogMode::Exponential},
              {"ExponentialSquared", FogMode::ExponentialSquared})

class RenderSettings {
public:
    static bool Fog();
    static void SetFog(bool on);
    static FogMode GetFogMode();
    static void SetFogMode(FogMode mode);
    static Color FogColor();
    static void SetFogColor(const Color& c);
    /// Linear fog: clear up to the start distance, full fog from the end distance (world units from
    /// the camera). An end at or before the start fogs everything past the end.
    static float FogStartDistance();
    static void SetFogStartDistance(float d);
    static float FogEndDistance();
    static void SetFogEndDistance(float d);
    static float FogDensity(); ///< exponential modes
    static void SetFogDensity(float density);

    /// Light that reaches every lit surface that has no lightmap.
    static Color AmbientLight();
    static void SetAmbientLight(const Color& c);

    /// The sky cameras with CameraClearFlags::Skybox draw (null: they clear to their background).
    static std::shared_ptr<Material> Skybox();
    static void SetSkybox(std::shared_ptr<Material> material);

    static uint64_t Version(); ///< bumped on every change
    static void ResetToDefaults();
};

} // namespace dv
