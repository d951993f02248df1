/*
 * Carries a scene's fog, ambient light, sky and lightmaps as component data, and copies them into
 * the global RenderSettings and Lightmaps when Apply is called. Values are replaced, not merged,
 * so the last component applied wins. Later edits to the fields have no effect until Apply runs
 * again.
 */
#include "engine/render/SceneRenderSettings.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/render/Lightmaps.h"
#include "engine/render/RenderAssets.h"

namespace dv {

void SceneRenderSettings::Reflect(TypeBuilder<SceneRenderSettings, Component>& b) {
    b.Field("fog", &SceneRenderSettings::fog)
        .Field("fogMode", &SceneRenderSettings::fogMode)
        .Field("fogColor", &SceneRenderSettings::fogColor)
        .Field("fogStartDistance", &SceneRenderSettings::fogStartDistance)
        .Field("fogEndDistance", &SceneRenderSettings::fogEndDistance)
        .Field("fogDensity", &SceneRenderSettings::fogDensity)
        .Field("ambientLight", &SceneRenderSettings::ambientLight)
        .Field("skybox", &SceneRenderSettings::skybox)
        .Field("lightmaps", &SceneRenderSettings::lightmaps);
}

void SceneRenderSettings::Apply() const {
    RenderSettings::SetFog(fog);
    RenderSettings::SetFogMode(fogMode);
    RenderSettings::SetFogColor(fogColor);
    RenderSettings::SetFogStartDistance(fogStartDistance);
    RenderSettings::SetFogEndDistance(fogEndDistance);
    RenderSettings::SetFogDensity(fogDensity);
    RenderSettings::SetAmbientLight(ambientLight);
    // An empty path sets null, which removes a sky left by an earlier scene; a failed lookup does
    // the same.
    RenderSettings::SetSkybox(skybox.empty() ? nullptr : RenderAssets::FindMaterial(skybox));
    std::vector<std::shared_ptr<Texture2D>> textures;
    textures.reserve(lightmaps.size());
    // A missing one is logged by the lookup and leaves its index unlit by lightmap, so the
    // indices of the others stay right.
    for (const std::string& path : lightmaps)
        textures.push_back(RenderAssets::FindTexture(path));
    // Runs for an empty list too, so a scene without lightmaps hands over an empty set.
    Lightmaps::Install(std::move(textures));
}

} // namespace dv
