// Quality levels applied to the engine: the resolution always comes from the first-seen screen size.
#include "core/GameSettings.h"
#include "core/GraphicsQualityManager.h"
#include "engine/core/Engine.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Preferences.h"
#include "engine/render/Camera.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Terrain.h"
#include "engine/runtime/Application.h"
#include "engine/ui/Screen.h"

#include "../engine/platform/ScopedEnv.h"
#include "../engine/platform/TempDir.h"

#include <gtest/gtest.h>

namespace {

using namespace Duskvane;

class GraphicsQualityTest : public ::testing::Test {
protected:
    GraphicsQualityTest() : config("DUSKVANE_CONFIG_DIR", dir.path.string()) {
        dv::Paths::ResetForTests();
        dv::Preferences::ResetInstanceForTests();
        // The screen and the remembered start size are static. Clearing them makes 1280 by 720 the
        // first size this test's manager sees; a size left by an earlier test would otherwise set
        // the resolution.
        dv::Screen::Reset();
        dv::Screen::SetResolution(1280, 720);
        GraphicsQualityManager::StartWidth.reset();
        GraphicsQualityManager::StartHeight.reset();
        auto& scene = engine.ActiveScene();
        camera = scene.CreateGameObject("Camera")->AddComponent<dv::Camera>();
        fogPlane = scene.CreateGameObject("FogPlane", &camera->GetTransform());
        fogPlane->GetTransform().SetLocalPosition({1, 2, 3});
        terrain = scene.CreateGameObject("Terrain")->AddComponent<dv::Terrain>();
        terrain->detailObjectDensity = 0.8f;
        auto* go = scene.CreateGameObject("Quality");
        // Kept inactive until StartManager, so that the camera and fog plane are assigned and each
        // test can choose its quality level and screen size before the manager wakes.
        go->SetActive(false);
        manager = go->AddComponent<GraphicsQualityManager>();
        manager->mainCamera = camera;
        manager->fogPlane = &fogPlane->GetTransform();
    }
    // The knobs the manager turns are global engine settings, so each is returned to its default
    // for the tests that follow.
    ~GraphicsQualityTest() override {
        dv::Preferences::ResetInstanceForTests();
        dv::Paths::ResetForTests();
        dv::Screen::Reset();
        dv::RenderSettings::ResetToDefaults();
        dv::QualitySettings::ResetToDefaults();
        dv::Application::SetTargetFrameRate(-1);
    }
    // Activation wakes the manager and the step lets Start run; choose the quality level before
    // calling this.
    void StartManager() {
        manager->GetGameObject().SetActive(true);
        engine.Step(0.016);
    }

    TempDir dir;
    ScopedEnv config;
    dv::Engine engine;
    dv::Camera* camera = nullptr;
    dv::GameObject* fogPlane = nullptr;
    dv::Terrain* terrain = nullptr;
    GraphicsQualityManager* manager = nullptr;
};

TEST_F(GraphicsQualityTest, MiddleLevelSetsEveryKnob) {
    GameSettings::SetQualityLevel(TypeQualityLevel::Middle);
    StartManager();
    EXPECT_EQ(dv::Application::TargetFrameRate(), 40);
    // Three quarters of the first-seen size: 1280 * 0.75 = 960 and 720 * 0.75 = 540.
    EXPECT_EQ(dv::Screen::Width(), 960);
    EXPECT_EQ(dv::Screen::Height(), 540);
    EXPECT_FLOAT_EQ(dv::QualitySettings::LodBias(), 1.8f);
    EXPECT_FLOAT_EQ(camera->farClipPlane, 70);
    EXPECT_FLOAT_EQ(dv::RenderSettings::FogStartDistance(), 42);
    EXPECT_FLOAT_EQ(dv::RenderSettings::FogEndDistance(), 63);
    // Only the depth changes; x and y keep the 1 and 2 set in the fixture. At 65 the plane lies
    // behind the end of the fog at 63 and before the far clip plane at 70.
    EXPECT_EQ(fogPlane->GetTransform().LocalPosition(), dv::Vector3(1, 2, 65));
    EXPECT_FLOAT_EQ(terrain->detailObjectDistance, 60);
    EXPECT_FLOAT_EQ(terrain->detailObjectDensity, 0.8f * 0.7f);
}

TEST_F(GraphicsQualityTest, RepeatedSwitchesGiveTheSameResolutionForTheSameLevel) {
    GameSettings::SetQualityLevel(TypeQualityLevel::Middle);
    StartManager();
    // If the size were taken from the current screen, High would keep the 960 by 540 left by
    // Middle, and each further Middle would shrink it again, to 720 by 405.
    for (int i = 0; i < 4; ++i) {
        GameSettings::SetQualityLevel(TypeQualityLevel::High);
        manager->UpdateQualityLevel();
        EXPECT_EQ(dv::Screen::Width(), 1280);
        EXPECT_EQ(dv::Screen::Height(), 720);
        GameSettings::SetQualityLevel(TypeQualityLevel::Middle);
        manager->UpdateQualityLevel();
        EXPECT_EQ(dv::Screen::Width(), 960);
        EXPECT_EQ(dv::Screen::Height(), 540);
    }
    // The grass density is always a factor of the authored one, never of the last applied one.
    EXPECT_FLOAT_EQ(terrain->detailObjectDensity, 0.8f * 0.7f);
}

TEST_F(GraphicsQualityTest, LowLevelTruncatesTheResolutionToWholePixels) {
    // Set before the manager starts, since the size it sees first is the one it scales; odd
    // numbers are chosen so that the factor leaves a fraction to cut off.
    dv::Screen::SetResolution(1366, 769);
    GameSettings::SetQualityLevel(TypeQualityLevel::Low);
    StartManager();
    EXPECT_EQ(dv::Screen::Width(), 956);  // 1366 * 0.7 = 956.2
    EXPECT_EQ(dv::Screen::Height(), 538); // 769 * 0.7 = 538.3
}

} // namespace
