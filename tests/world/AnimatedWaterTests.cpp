/*
 * Steps an engine holding a single water surface and follows the texture offset of its material
 * for a minute of game time. Each frame is compared with the one before: the offset either grows
 * by the expected drift or falls back, which counts as the wrap.
 */
#include "world/AnimatedWater.h"

#include "engine/core/Engine.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using Duskvane::AnimatedWater;

// A water surface drifts its texture by 0.02 a second on both axes and wraps before it reaches 2.
TEST(AnimatedWater, TheTextureDriftsSlowlyAndWrapsPastOne) {
    dv::Engine engine;
    dv::GameObject* surface = engine.ActiveScene().CreateGameObject("Water");
    auto* renderer = surface->AddComponent<dv::MeshRenderer>();
    renderer->SetSharedMaterial(std::make_shared<dv::Material>());
    auto* water = surface->AddComponent<AnimatedWater>();
    water->startTiling = {30, 30};
    engine.Step(0.5);
    dv::Material* material = renderer->GetMaterial();
    ASSERT_NE(material, nullptr);
    EXPECT_FLOAT_EQ(material->GetTextureScale("_MainTex").x, 30);

    float last = material->GetTextureOffset("_MainTex").x;
    bool wrapped = false;
    for (int i = 0; i < 240; ++i) { // a minute in quarter-second frames: 1.2 texture widths
        engine.Step(0.25);
        const dv::Vector2 offset = material->GetTextureOffset("_MainTex");
        EXPECT_FLOAT_EQ(offset.x, offset.y);
        // A frame adds 0.25 * 0.02 = 0.005, so an offset that wraps only once it has passed 1
        // still stays below this bound.
        EXPECT_LE(offset.x, 1.0f + 0.011f);
        // Only the fact of the drop is noted, not the value it lands on.
        if (offset.x < last)
            wrapped = true;
        else
            EXPECT_NEAR(offset.x - last, 0.25f * AnimatedWater::speed, 1e-5f);
        last = offset.x;
    }
    EXPECT_TRUE(wrapped);
}

} // namespace
