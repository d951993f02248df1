// Applies the graphics quality level to the engine in a game scene: frame rate, resolution from the
// first-seen screen size (so repeated switches never shrink the picture step by step), level of
// detail, draw distance with fog and the fog plane, and the terrain's grass.
#pragma once

#include "core/GameSettings.h"
#include "core/MyBehaviour.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/scene/Managers.h"

#include <array>
#include <optional>

namespace dv {
class Camera;
class Terrain;
class Transform;
} // namespace dv

namespace Duskvane {

class GraphicsQualityManager : public MyBehaviour {
public:
    // Indexed by TypeQualityLevel (Low, Middle, High).
    static constexpr std::array<int, 3> TargetFrameRateByQualitySettings = {30, 40, 60};
    static constexpr std::array<float, 3> drawDistanceByQualityLevel = {35, 70, 100};
    static constexpr std::array<float, 3> lodBiasByQualityLevel = {0.85f, 1.8f, 2.2f};
    static constexpr std::array<float, 3> ScreenResolutionByQualityLevel = {0.7f, 0.75f, 1.0f};
    static constexpr std::array<float, 3> TerrainDetailDensity = {0.5f, 0.7f, 1.0f};

    /// The screen size the first time any quality manager applied the settings in this run.
    static inline std::optional<int> StartWidth;
    static inline std::optional<int> StartHeight;

    static GraphicsQualityManager* Instance() { return dv::Managers::Get<GraphicsQualityManager>(); }

    void UpdateQualityLevel();
    /// Fog from 0.6 to 0.9 of the distance, the camera's far clip, the fog plane 5 units inside it.
    void SetRendererValueByCameraFarClip(float farClip);
    void SetTerrainSettings();

    /// Steps 1 to 3 shared with the main menu: start size, frame rate, resolution.
    static void ApplyFrameRateAndResolution(TypeQualityLevel level);
    static size_t Index(TypeQualityLevel level);

    void Start() override;

    // Scene data.
    dv::Handle<dv::Camera> mainCamera;
    dv::Handle<dv::Transform> fogPlane;
    dv::Handle<dv::Terrain> terrain; ///< found in the scene when not set
    float baseTerrainDetailsDensity = 1;

    static void Reflect(dv::TypeBuilder<GraphicsQualityManager>& b);
};

/// The main menu's variant: frame rate, resolution and the terrain's grass density only.
class MainMenuGraphicsQualityManager : public MyBehaviour {
public:
    void UpdateQualityLevel();
    void SetTerrainSettings();
    void Start() override;

    dv::Handle<dv::Terrain> terrain;
    float baseTerrainDetailsDensity = 1;

    static void Reflect(dv::TypeBuilder<MainMenuGraphicsQualityManager>& b);
};

} // namespace Duskvane
