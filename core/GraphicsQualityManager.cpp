/*
 * Applies the current quality level to the running scene: frame rate, resolution, level-of-detail
 * bias, draw distance with matching fog, and terrain details. Both managers take the terrain's own
 * detail density in Start, before their first update, and scale that base on each later one. The
 * main menu's manager shares the frame rate and resolution step.
 */
#include "core/GraphicsQualityManager.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Terrain.h"
#include "engine/runtime/Application.h"
#include "engine/ui/Screen.h"

#include <algorithm>

namespace Duskvane {

namespace {
// Keeps the scene's terrain in `slot` and searches again only while that is empty; null when the
// scene has none.
dv::Terrain* FindTerrain(dv::Handle<dv::Terrain>& slot) {
    if (!slot) slot = dv::Engine::Current().ActiveScene().FindObjectOfType<dv::Terrain>();
    return slot.Get();
}
} // namespace

void GraphicsQualityManager::Reflect(dv::TypeBuilder<GraphicsQualityManager>& b) {
    b.Field("mainCamera", &GraphicsQualityManager::mainCamera)
        .Field("fogPlane", &GraphicsQualityManager::fogPlane)
        .Field("terrain", &GraphicsQualityManager::terrain);
}

void MainMenuGraphicsQualityManager::Reflect(dv::TypeBuilder<MainMenuGraphicsQualityManager>& b) {
    b.Field("terrain", &MainMenuGraphicsQualityManager::terrain);
}

size_t GraphicsQualityManager::Index(TypeQualityLevel level) {
    return size_t(std::clamp(int(level), 0, 2)); // a stored value out of range counts as its nearest level
}

void GraphicsQualityManager::ApplyFrameRateAndResolution(TypeQualityLevel level) {
    // The size is taken once, so each level scales the starting size and not an already scaled
    // one: a factor of 0.5 on 1000 gives 500 again, not 250.
    if (!StartWidth) StartWidth = dv::Screen::Width();
    if (!StartHeight) StartHeight = dv::Screen::Height();
    const size_t i = Index(level);
    dv::Application::SetTargetFrameRate(TargetFrameRateByQualitySettings[i]);
    const float factor = ScreenResolutionByQualityLevel[i];
    dv::Screen::SetResolution(int(float(*StartWidth) * factor), int(float(*StartHeight) * factor));
}

void GraphicsQualityManager::Start() {
    // Must come before UpdateQualityLevel, which overwrites the density read here.
    if (dv::Terrain* t = FindTerrain(terrain)) baseTerrainDetailsDensity = t->detailObjectDensity;
    if (!mainCamera) mainCamera = dv::Camera::Main();
    UpdateQualityLevel();
}

void GraphicsQualityManager::UpdateQualityLevel() {
    const TypeQualityLevel level = GameSettings::QualityLevel();
    ApplyFrameRateAndResolution(level);
    dv::QualitySettings::SetLodBias(lodBiasByQualityLevel[Index(level)]);
    SetRendererValueByCameraFarClip(drawDistanceByQualityLevel[Index(level)]);
    SetTerrainSettings();
}

void GraphicsQualityManager::SetRendererValueByCameraFarClip(float farClip) {
    // For a far clip of 100 the fog runs from 60 to 90 and the plane sits at 95, so distant
    // objects fade out before the clip cuts them off.
    dv::RenderSettings::SetFogStartDistance(farClip * 0.6f);
    dv::RenderSettings::SetFogEndDistance(farClip * 0.9f);
    if (dv::Camera* camera = mainCamera.Get()) camera->farClipPlane = farClip;
    if (dv::Transform* plane = fogPlane.Get()) {
        dv::Vector3 p = plane->LocalPosition();
        p.z = farClip - 5;
        plane->SetLocalPosition(p);
    }
}

void GraphicsQualityManager::SetTerrainSettings() {
    dv::Terrain* t = FindTerrain(terrain);
    if (!t) return;
    const size_t i = Index(GameSettings::QualityLevel());
    t->detailObjectDistance = drawDistanceByQualityLevel[i] - 10;
    // Scaled from the base taken in Start, so changing levels back and forth doesn't compound.
    t->detailObjectDensity = baseTerrainDetailsDensity * TerrainDetailDensity[i];
}

void MainMenuGraphicsQualityManager::Start() {
    if (dv::Terrain* t = FindTerrain(terrain)) baseTerrainDetailsDensity = t->detailObjectDensity;
    UpdateQualityLevel();
}

// Leaves draw distance, fog and the terrain's detail distance as the scene has them.
void MainMenuGraphicsQualityManager::UpdateQualityLevel() {
    GraphicsQualityManager::ApplyFrameRateAndResolution(GameSettings::QualityLevel());
    SetTerrainSettings();
}

void MainMenuGraphicsQualityManager::SetTerrainSettings() {
    dv::Terrain* t = FindTerrain(terrain);
    if (!t) return;
    const size_t i = GraphicsQualityManager::Index(GameSettings::QualityLevel());
    t->detailObjectDensity = baseTerrainDetailsDensity * GraphicsQualityManager::TerrainDetailDensity[i];
}

} // namespace Duskvane
