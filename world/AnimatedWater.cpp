/*
 * Sets the tiling of the renderer's main texture once, then shifts its offset diagonally each
 * frame.
 */
#include "world/AnimatedWater.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Time.h"
#include "engine/render/Renderer.h"

namespace Duskvane {

namespace {
constexpr const char* mainTexture = "_MainTex";
}

void AnimatedWater::Start() {
    if (auto* renderer = cacheRenderer()) {
        if (dv::Material* material = renderer->GetMaterial())
            material->SetTextureScale(mainTexture, startTiling);
    }
}

void AnimatedWater::Update() {
    const float step = dv::Time::DeltaTime() * speed;
    offset.x += step;
    offset.y += step;
    // A whole texture width looks like none on a repeating texture; at 0.02 a second that takes
    // about 50 seconds.
    if (offset.x > 1) offset.x = 0;
    if (offset.y > 1) offset.y = 0;
    if (auto* renderer = cacheRenderer()) {
        if (dv::Material* material = renderer->GetMaterial()) material->SetTextureOffset(mainTexture, offset);
    }
}

} // namespace Duskvane
