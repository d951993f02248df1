// Skinned figures drawn by the front end: the bones' pose bends the mesh on the GPU (and the
// outline round it), a person and a wolf stand on the ground mid-stride, and the first-person pipe
// sits in the view's corner.
// With DUSKVANE_SHOTS set to a folder, the pictures are saved there to be looked at.
#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/frontend/DesktopFrontEnd.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Outline.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/scene/Templates.h"
#include "engine/ui/Screen.h"
#include "tests/frontend/PictureProbe.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using dv::test::AverageAround;
using dv::test::CountRed;
using dv::test::Rgb;

// These tests draw skinned figures in a hidden window and judge the picture by its pixels. SetUp
// opens the window, builds an engine with a sun, a ground and a camera, and attaches the front
// end; each test then places figures, steps some frames and captures the result. World points are
// projected through the camera to find the pixels to sample, so the camera must be placed before
// anything is measured. Render settings and screen state are global, so they are reset around each
// test.
class FigureDrawing : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        // A skip here leaves before the engine exists, yet TearDown still runs, so its calls have
        // to cope with a front end that was never attached and a null engine.
        if (!dv::test::OpenHiddenWindow(frontEnd, error)) GTEST_SKIP() << "no window: " << error;
        engine = std::make_unique<dv::Engine>();
        dv::RenderSettings::ResetToDefaults();
        dv::RenderSettings::SetAmbientLight({0.45f, 0.46f, 0.5f, 1});
        dv::Scene& scene = engine->ActiveScene();

        dv::GameObject* sun = scene.CreateGameObject("Sun");
        sun->GetTransform().SetRotation(dv::Quaternion::Euler(50, 150, 0));
        sun->AddComponent<dv::Light>()->intensity = 1.0f;

        dv::GameObject* ground = scene.CreateGameObject("Ground");
        ground->GetTransform().SetPosition({0, -0.05f, 0});
        // The box is 0.1 high and centred at -0.05, which puts its top at y = 0, where the
        // figures' feet go.
        ground->GetTransform().SetLocalScale({30, 0.1f, 30});
        ground->AddComponent<dv::MeshFilter>()->SetPrimitive(dv::PrimitiveType::Box);
        auto* groundRenderer = ground->AddComponent<dv::MeshRenderer>();
        auto grass = std::make_shared<dv::Material>(dv::MaterialShader::Lit, "Grass");
        grass->SetMainColor({0.33f, 0.45f, 0.24f, 1});
        groundRenderer->SetSharedMaterial(grass);

        cameraObject = scene.CreateGameObject("Main Camera");
        cameraObject->SetTag("MainCamera");
        camera = cameraObject->AddComponent<dv::Camera>();
        // A flat background gives one known colour to compare against wherever nothing is drawn.
        camera->clearFlags = dv::CameraClearFlags::SolidColor;
        camera->backgroundColor = {0.55f, 0.68f, 0.85f, 1};
        camera->fieldOfView = 50;
        camera->nearClipPlane = 0.05f;
        frontEnd.Attach(*engine);
    }
    void TearDown() override {
        // The front end lets go of the engine before the engine is destroyed. It is declared
        // first, so it outlives the engine as a member too.
        frontEnd.Detach();
        engine.reset();
        dv::RenderSettings::ResetToDefaults();
        dv::Screen::Reset();
    }
    // Steps are a fixed sixtieth of a second, so a frame count is also an animation time: 150
    // frames are 2.5 seconds.
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            engine->Step(1.0 / 60);
    }
    // A failed load is reported here with its path but does not stop the test, so callers still
    // assert on the pointer before using it.
    dv::GameObject* Figure(const char* path, dv::Vector3 at, float yaw) {
        dv::GameObject* go = dv::Templates::Instantiate(path, at, dv::Quaternion::Euler(0, yaw, 0));
        EXPECT_NE(go, nullptr) << path;
        return go;
    }
    // Averages a small patch of the picture around where the world point lands. It shows whatever
    // is frontmost at that pixel, and each call captures again, so it reflects the latest frame.
    Rgb At(const dv::Vector3& world) {
        const dv::Vector3 p = camera->WorldToScreenPoint(world);
        return AverageAround(frontEnd.Capture(), int(p.x), int(p.y), 2);
    }
    // Does nothing unless the folder is set, so ordinary runs write no pictures.
    void Save(const char* name) {
        const char* dir = std::getenv("DUSKVANE_SHOTS");
        if (!dir) return;
        std::string error;
        EXPECT_TRUE(frontEnd.SaveScreenshot(std::string(dir) + "/" + name, error)) << error;
    }

    dv::DesktopFrontEnd frontEnd;
    std::unique_ptr<dv::Engine> engine;
    // Both point into the engine's scene and are valid only until TearDown resets the engine.
    dv::GameObject* cameraObject = nullptr;
    dv::Camera* camera = nullptr;
};

TEST_F(FigureDrawing, ThePoseOfTheBonesBendsTheDrawnBody) {
    cameraObject->GetTransform().SetPosition({0, 1.2f, 3.2f});
    cameraObject->GetTransform().SetRotation(dv::Quaternion::Euler(8, 180, 0));
    dv::GameObject* guard = Figure("Figures/Guard", {0, 0, 0}, 0);
    ASSERT_NE(guard, nullptr);
    Frames(3);
    // The third point is above the guard's head, where only the background shows.
    const dv::Vector3 head{0, 1.65f, 0.05f}, shin{0.1f, 0.3f, 0}, sky{0, 2.1f, 0};
    const Rgb background = At(sky);
    EXPECT_GT(At(head).DistanceTo(background), 60) << "the standing guard's head";
    EXPECT_GT(At(shin).DistanceTo(background), 60) << "the standing guard's leg";

    guard->GetComponent<dv::Animator>()->Play("Death");
    Frames(150); // lying on its back, a stretch behind where it stood
    // The camera is at 1.2 and the head at 1.65, so the line of sight rises past the head and
    // never meets the ground. With the body gone, that pixel has to match the background.
    EXPECT_LT(At(head).DistanceTo(background), 12) << "nothing stands where the head was";
    Save("figure-fallen.png");
}

TEST_F(FigureDrawing, TheOutlineOfAFigureBandsItsPoseNotItsRestingShape) {
    cameraObject->GetTransform().SetPosition({0, 1.2f, 3.2f});
    cameraObject->GetTransform().SetRotation(dv::Quaternion::Euler(8, 180, 0));
    dv::GameObject* guard = Figure("Figures/Guard", {0, 0, 0}, 0);
    ASSERT_NE(guard, nullptr);
    guard->AddComponent<dv::Outline>(); // red, 5 pixels: the highlight of a target
    Frames(3);
    // The pixels are worked out once and reused after the fall, which holds because the camera
    // does not move.
    const dv::Vector3 head = camera->WorldToScreenPoint({0, 1.65f, 0.05f});
    const dv::Vector3 feet = camera->WorldToScreenPoint({0, 0, 0});
    // Screen y grows upwards, so `top` is the larger value, and the box below runs from under the
    // feet to over the head.
    const int x = int(head.x), top = int(head.y), bottom = int(feet.y);
    // The band along the standing figure, and none over its head's middle.
    EXPECT_GT(CountRed(frontEnd.Capture(), x - 80, bottom - 10, x + 80, top + 40), 300);
    // The band belongs round the silhouette; red in the middle of the head would mean it is
    // painted over the body.
    EXPECT_EQ(CountRed(frontEnd.Capture(), x - 2, top - 2, x + 3, top + 3), 0);

    guard->GetComponent<dv::Animator>()->Play("Death");
    Frames(150); // lying on its back: nothing of it, nor of its band, is left where the head was
    // A band built from the resting shape would still leave red here, since the figure itself has
    // left this patch.
    EXPECT_EQ(CountRed(frontEnd.Capture(), x - 30, top - 20, x + 30, top + 40), 0);
    Save("figure-outlined-fallen.png");
}

TEST_F(FigureDrawing, APersonAndAWolfStandOnTheGroundMidStride) {
    cameraObject->GetTransform().SetPosition({0.4f, 1.45f, 4.2f});
    cameraObject->GetTransform().SetRotation(dv::Quaternion::Euler(9, 185, 0));
    dv::GameObject* guard = Figure("Figures/Guard", {-0.8f, 0, 0}, 20);
    dv::GameObject* wolf = Figure("Figures/Wolf", {1.0f, 0, 0.6f}, -60);
    // The animators and renderers are used right below, so a missing figure has to end the test
    // here.
    ASSERT_TRUE(guard && wolf);
    guard->GetComponent<dv::Animator>()->Play("Walk");
    wolf->GetComponent<dv::Animator>()->Play("Run");
    // An item's ground model lying in front of them.
    dv::GameObject* pipe = engine->ActiveScene().CreateGameObject("Pipe");
    pipe->GetTransform().SetPositionAndRotation({0.2f, 0, 1.8f}, dv::Quaternion::Euler(0, 25, 0));
    pipe->AddComponent<dv::MeshFilter>()->mesh = "Models/Items/weapon_pipe";
    pipe->AddComponent<dv::MeshRenderer>()->material = "Models/Items/ItemsMaterial";
    // A third of a second, enough for the walk and the run to have left their first pose.
    Frames(20);
    // Each figure's lowest point is its feet, on the ground's top.
    for (dv::GameObject* go : {guard, wolf}) {
        // Centre plus extents is the top edge of the bounds, so both figures must reach above 0.5.
        const dv::Bounds b = go->GetComponent<dv::SkinnedMeshRenderer>()->Bounds();
        EXPECT_GT(b.center.y + b.extents.y, 0.5f) << go->Name();
    }
    const Rgb body = At({-0.8f, 1.1f, 0});
    // A spot on the ground 1.5 units nearer the camera than the guard, to set against the colour
    // of its chest.
    const Rgb ground = At({-0.8f, 0, 1.5f});
    EXPECT_GT(body.DistanceTo(ground), 40) << body << " vs " << ground;
    Save("figures-mid-stride.png");
}

TEST_F(FigureDrawing, TheFirstPersonPipeSitsLowRightAndSwingsIntoTheMiddle) {
    cameraObject->GetTransform().SetPosition({0, 1.6f, 0});
    cameraObject->GetTransform().SetRotation(dv::Quaternion::Euler(5, 180, 0));
    // Made a child of the camera, the weapon keeps its place in the view.
    dv::GameObject* pipe =
        dv::Templates::Instantiate("Figures/Weapons/weapon_pipe", &cameraObject->GetTransform());
    ASSERT_NE(pipe, nullptr);
    Frames(3);
    // This capture is kept as a copy, to be compared with the strike later.
    const dv::Texture2D idle = frontEnd.Capture();
    // Regions are fractions of the picture with y from the bottom: this is the lower right, and
    // the next one the upper left, where the weapon should not be.
    const Rgb lowRight = dv::test::Average(idle, 0.6f, 0.0f, 0.95f, 0.45f);
    const Rgb upLeft = dv::test::Average(idle, 0.05f, 0.6f, 0.4f, 0.95f);
    EXPECT_GT(lowRight.DistanceTo(upLeft), 30) << "the arm and the pipe fill the lower right";
    Save("pipe-idle.png");

    pipe->GetComponent<dv::Animator>()->SetTrigger("attack");
    Frames(22); // the strike, a third of a second in
    const dv::Texture2D strike = frontEnd.Capture();
    int changed = 0, pixels = 0;
    // Only the left part of the middle is counted, from 30% to 50% of the width and the central
    // three fifths of the height, away from where the weapon rests.
    for (int y = strike.Height() / 5; y < strike.Height() * 4 / 5; ++y)
        for (int x = strike.Width() * 3 / 10; x < strike.Width() / 2; ++x, ++pixels) {
            const dv::Color32 a = strike.GetPixel32(x, y), b = idle.GetPixel32(x, y);
            // The sum of the three channel differences is compared with 60 first, and the true or
            // false result is added as 1 or 0. Differences of 30, 20 and 15 make 65 and count; 20,
            // 20 and 20 do not.
            changed += std::abs(int(a.r) - int(b.r)) + std::abs(int(a.g) - int(b.g)) +
                           std::abs(int(a.b) - int(b.b)) >
                       60;
        }
    // More than a twentieth of the region has to change, so a few flickering pixels are not
    // enough.
    EXPECT_GT(changed, pixels / 20) << "the swing crosses the middle of the view";
    Save("pipe-attack.png");
}

} // namespace
