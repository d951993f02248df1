// The renderer in this process, over the front end's test scene in a hidden window: what the
// render state says must show in the picture.
#include "engine/core/GameObject.h"
#include "engine/frontend/DesktopFrontEnd.h"
#include "engine/frontend/DeviceInput.h"
#include "engine/frontend/RenderTestScene.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Lightmaps.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Outline.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/Screen.h"
#include "tests/frontend/PictureProbe.h"

#include <gtest/gtest.h>

namespace {

using dv::test::Average;
using dv::test::AverageAround;
using dv::test::CountRed;
using dv::test::Rgb;

// Runs an engine and a front end together in one process, changes scene or render state, steps the
// engine and judges the captured picture by mean colours and pixel counts. SetUp builds the scene
// and attaches the front end, Frames moves the engine on, and ScreenPointOf tells a test where to
// look. A change has to be followed by Frames before Capture can be expected to show it. Readings
// are mostly compared with an earlier reading of the same pixels, so that exact shades do not
// matter. Lightmaps, render settings and screen size are shared by the whole process, so TearDown
// puts them back.
class SceneDrawing : public ::testing::Test {
protected:
    // A skip here also skips the test body, but googletest still calls TearDown, which then runs
    // with no engine made and nothing attached.
    void SetUp() override {
        std::string error;
        if (!dv::test::OpenHiddenWindow(frontEnd, error)) GTEST_SKIP() << "no window: " << error;
        engine = std::make_unique<dv::Engine>();
        dv::RenderTestSceneDef scene;
        scene.grass = false; // tufts would sit in front of what the tests look at
        engine->ReplaceScene(dv::RenderTestScene::Build(scene));
        frontEnd.Attach(*engine);
        Frames(2);
    }
    // The front end is detached while the engine it was attached to still exists; only then is the
    // engine destroyed. The static state is reset last, so that the next test does not start with
    // this one's fog, lightmap or resolution.
    void TearDown() override {
        frontEnd.Detach();
        engine.reset();
        dv::Lightmaps::Clear();
        dv::RenderSettings::ResetToDefaults();
        dv::Screen::Reset();
    }
    // The step is a fixed 1/60 s whatever the real time taken, so scene time advances equally on
    // every run.
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            engine->Step(1.0 / 60);
    }
    /// Where the centre of an object's renderer lands on the screen.
    dv::Vector3 ScreenPointOf(const char* name) {
        dv::GameObject* go = dv::GameObject::Find(name);
        EXPECT_NE(go, nullptr) << name;
        return dv::Camera::Main()->WorldToScreenPoint(go->GetComponent<dv::Renderer>()->Bounds().center);
    }

    dv::DesktopFrontEnd frontEnd;
    // Stays null when SetUp skips for want of a window.
    std::unique_ptr<dv::Engine> engine;
};

TEST_F(SceneDrawing, ARendererSwitchedOffLeavesThePictureAndComesBackTheSame) {
    // Taken once, so that all three readings cover the same patch, some 7 by 7 pixels for radius
    // 3.
    const dv::Vector3 p = ScreenPointOf("Boulder");
    const Rgb on = AverageAround(frontEnd.Capture(), int(p.x), int(p.y), 3);
    dv::GameObject::Find("Boulder")->GetComponent<dv::MeshRenderer>()->SetEnabled(false);
    Frames(1);
    const Rgb off = AverageAround(frontEnd.Capture(), int(p.x), int(p.y), 3);
    // DistanceTo adds up the differences of the three channels: a change of 14 in each gives 42
    // and passes, 13 in each gives 39 and does not.
    EXPECT_GT(on.DistanceTo(off), 40) << on << " vs " << off;
    dv::GameObject::Find("Boulder")->GetComponent<dv::MeshRenderer>()->SetEnabled(true);
    Frames(1);
    EXPECT_LT(AverageAround(frontEnd.Capture(), int(p.x), int(p.y), 3).DistanceTo(on), 2);
}

TEST_F(SceneDrawing, TheOutlineBandsTheHighlightedObjectInItsColourOnlyWhileItIsOn) {
    dv::GameObject* crate = dv::GameObject::Find("Crate");
    const dv::Vector3 c = ScreenPointOf("Crate");
    // A box of 120 by 120 pixels, which leaves room for the band on every side of the crate.
    const int x0 = int(c.x) - 60, y0 = int(c.y) - 60, x1 = int(c.x) + 60, y1 = int(c.y) + 60;
    const int withOutline = CountRed(frontEnd.Capture(), x0, y0, x1, y1);
    EXPECT_GT(withOutline, 200); // a band 5 pixels wide around a box some 50 pixels across
    // Not over the object itself: its middle keeps its own colour.
    EXPECT_EQ(CountRed(frontEnd.Capture(), int(c.x) - 3, int(c.y) - 3, int(c.x) + 4, int(c.y) + 4), 0);
    crate->GetComponent<dv::Outline>()->SetEnabled(false);
    Frames(1);
    // A share of the first count rather than zero, so a few stray red pixels are tolerated: with
    // 1000 before, at most 49 may remain.
    EXPECT_LT(CountRed(frontEnd.Capture(), x0, y0, x1, y1), withOutline / 20);
}

TEST_F(SceneDrawing, FogCoversTheGroundBeyondItsEndDistance) {
    // A strip low in the picture, where the ground is. It is read under the scene's own fog
    // settings and compared at the end with fog switched off, so those settings must leave this
    // strip practically clear.
    const Rgb clear = Average(frontEnd.Capture(), 0.3f, 0.05f, 0.7f, 0.2f);
    dv::RenderSettings::SetFogColor({1, 0, 1, 1}); // nothing else in the scene is magenta
    dv::RenderSettings::SetFogStartDistance(0);
    // With the start at 0, fog is complete half a unit from the camera, nearer than the ground in
    // the strip. Fog itself is not switched on here: the test relies on the scene having it on.
    dv::RenderSettings::SetFogEndDistance(0.5f);
    Frames(1);
    const Rgb fogged = Average(frontEnd.Capture(), 0.3f, 0.05f, 0.7f, 0.2f);
    EXPECT_GT(fogged.r, 240) << fogged;
    EXPECT_LT(fogged.g, 15) << fogged;
    dv::RenderSettings::SetFog(false);
    Frames(1);
    EXPECT_LT(Average(frontEnd.Capture(), 0.3f, 0.05f, 0.7f, 0.2f).DistanceTo(clear), 2);
}

TEST_F(SceneDrawing, APointLightBrightensWhatIsWithinItsRangeAndNothingBeyond) {
    const dv::Vector3 near = ScreenPointOf("Boulder"), far = ScreenPointOf("Crate");
    const Rgb nearBefore = AverageAround(frontEnd.Capture(), int(near.x), int(near.y), 3);
    const Rgb farBefore = AverageAround(frontEnd.Capture(), int(far.x), int(far.y), 3);
    dv::GameObject* torch = engine->ActiveScene().CreateGameObject("Torch");
    const dv::Vector3 boulder =
        dv::GameObject::Find("Boulder")->GetComponent<dv::Renderer>()->Bounds().center;
    // The torch goes 2.5 units from the boulder's centre towards the camera, so it lights the side
    // that the picture shows and has the boulder well within its range of 4.
    torch->GetTransform().SetPosition(
        boulder + (dv::Camera::Main()->GetTransform().Position() - boulder).Normalized() * 2.5f);
    auto* light = torch->AddComponent<dv::Light>();
    light->type = dv::LightType::Point;
    light->color = {1, 0.5f, 0.1f, 1};
    light->intensity = 3;
    light->range = 4; // the crate stands some ten units away
    Frames(1);
    const Rgb nearLit = AverageAround(frontEnd.Capture(), int(near.x), int(near.y), 3);
    // Red is the channel to watch, being the strongest in the torch's colour.
    EXPECT_GT(nearLit.r, nearBefore.r + 40) << nearBefore << " -> " << nearLit;
    EXPECT_LT(AverageAround(frontEnd.Capture(), int(far.x), int(far.y), 3).DistanceTo(farBefore), 3);
}

TEST_F(SceneDrawing, ALightmappedSurfaceTakesItsLightFromTheLightmapInsteadOfTheSun) {
    const dv::Vector3 p = ScreenPointOf("Boulder");
    auto lightmap = std::make_shared<dv::Texture2D>(4, 4);
    // All texels are the same strong blue, so the result does not depend on which part of the
    // lightmap the boulder's coordinates reach.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            lightmap->SetPixel(x, y, {0.1f, 0.2f, 1, 1});
    lightmap->Apply();
    dv::Lightmaps::Install({lightmap});
    auto* boulder = dv::GameObject::Find("Boulder")->GetComponent<dv::MeshRenderer>();
    // Index into the list just installed; -1, set further down, takes the boulder off the lightmap
    // again.
    boulder->lightmapIndex = 0;
    Frames(1);
    const Rgb baked = AverageAround(frontEnd.Capture(), int(p.x), int(p.y), 3);
    EXPECT_GT(baked.b, baked.r + 40) << baked;
    ASSERT_NE(dv::Light::Sun(), nullptr);
    // If sunlight were added on top of the lightmap, removing it would darken the patch and move
    // it away from the baked reading.
    dv::Light::Sun()->intensity = 0;
    Frames(1);
    EXPECT_LT(AverageAround(frontEnd.Capture(), int(p.x), int(p.y), 3).DistanceTo(baked), 3)
        << "the sun is in the lightmap already";
    // The sun is still at 0 here, so this reading shows the boulder with neither lightmap nor
    // sunlight.
    boulder->lightmapIndex = -1;
    Frames(1);
    const Rgb unbaked = AverageAround(frontEnd.Capture(), int(p.x), int(p.y), 3);
    EXPECT_GT(unbaked.DistanceTo(baked), 40) << unbaked;
}

TEST_F(SceneDrawing, EachSubMeshShowsInItsOwnMaterialAndFollowsItsChanges) {
    // A sign of two panels side by side, one sub-mesh each, facing the camera three units ahead.
    auto mesh = std::make_shared<dv::Mesh>();
    // The corners on the middle edge x = 0 appear twice, so each panel has four vertices of its
    // own: 0 to 3 on the left, 4 to 7 on the right.
    mesh->vertices = {{-1, -1, 0}, {-1, 1, 0}, {0, 1, 0}, {0, -1, 0},
                      {0, -1, 0},  {0, 1, 0},  {1, 1, 0}, {1, -1, 0}};
    mesh->SetTrianglesBySubMesh({{0, 1, 2, 0, 2, 3}, {4, 5, 6, 4, 6, 7}});
    mesh->RecalculateNormals();
    mesh->MarkChanged();
    dv::Camera* camera = dv::Camera::Main();
    ASSERT_NE(camera, nullptr);
    const dv::Transform& eye = camera->GetTransform();
    dv::GameObject* sign = engine->ActiveScene().CreateGameObject("Sign");
    sign->GetTransform().SetPosition(eye.Position() + eye.Forward() * 3);
    // Sharing the camera's rotation makes the mesh's x axis run to the right in the picture, so
    // the first sub-mesh is the left panel.
    sign->GetTransform().SetRotation(eye.Rotation());
    sign->AddComponent<dv::MeshFilter>()->sharedMesh = mesh;
    auto* renderer = sign->AddComponent<dv::MeshRenderer>();
    // Unlit, so that the scene's lights do not tint the colours being checked.
    auto colour = [](const dv::Color& c) {
        auto m = std::make_shared<dv::Material>(dv::MaterialShader::Unlit);
        m->SetMainColor(c);
        return m;
    };
    // Materials pair with sub-meshes by position: red for the first, blue for the second.
    renderer->sharedMaterials = {colour(dv::Color::red()), colour(dv::Color::blue())};
    dv::RenderSettings::SetFog(false);
    Frames(1);
    // Reads the middle of a panel: each is one unit wide, so the centres lie 0.5 to the left (side
    // -1) and right (side 1) of the sign's position.
    auto panel = [&](float side) {
        const dv::Vector3 p =
            camera->WorldToScreenPoint(sign->GetTransform().Position() + eye.Right() * (0.5f * side));
        return AverageAround(frontEnd.Capture(), int(p.x), int(p.y), 3);
    };
    const Rgb left = panel(-1), right = panel(1);
    EXPECT_GT(left.r, 200) << left;
    EXPECT_LT(left.b, 60) << left;
    EXPECT_GT(right.b, 200) << right;
    EXPECT_LT(right.r, 60) << right;
    // what the item shine does: a renderer's own copy of its second material, coloured
    const std::vector<dv::Material*> own = renderer->GetMaterials();
    ASSERT_EQ(own.size(), 2u);
    own[1]->SetMainColor(dv::Color::green());
    Frames(1);
    EXPECT_TRUE(panel(1).Greenish()) << panel(1);
    // The left panel must not change, which shows that the new colour reached only the second
    // material.
    EXPECT_LT(panel(-1).DistanceTo(left), 3) << panel(-1);
}

TEST_F(SceneDrawing, TheSkyCrossFadesToItsSecondSetByTheBlend) {
    auto sky = dv::RenderSettings::Skybox();
    ASSERT_NE(sky, nullptr);
    sky->SetFloat("_Blend", 0);
    Frames(1);
    // A patch high on the right of the picture, where only sky is expected. The blend is set
    // explicitly for both readings, so its starting value does not matter.
    const Rgb day = Average(frontEnd.Capture(), 0.6f, 0.9f, 0.95f, 1.0f);
    sky->SetFloat("_Blend", 1);
    Frames(1);
    const Rgb evening = Average(frontEnd.Capture(), 0.6f, 0.9f, 0.95f, 1.0f);
    // The second set's zenith is redder and darker than the first's.
    EXPECT_GT(evening.r - evening.b, day.r - day.b + 20) << day << " -> " << evening;
}

TEST_F(SceneDrawing, TheGameChosenResolutionIsDrawnAndKeptWhileTheWindowStays) {
    // As the graphics quality does: a share of the first-seen screen size.
    dv::Screen::SetResolution(int(dv::Screen::Width() * 0.75f), int(dv::Screen::Height() * 0.75f));
    // More than one frame, so that a size put back from the window on a following frame would be
    // noticed.
    Frames(2);
    // Three quarters of 1280 by 720, the screen size this test expects to start from.
    EXPECT_EQ(dv::Screen::Width(), 960);
    EXPECT_EQ(dv::Screen::Height(), 540);
    const dv::Texture2D picture = frontEnd.Capture();
    EXPECT_EQ(picture.Width(), 960);
    EXPECT_EQ(picture.Height(), 540);
    // The interface is laid out on that screen: the button still sits in the bottom-right corner.
    EXPECT_TRUE(AverageAround(picture, 960 - 26, 32, 3).Bluish());
}

TEST_F(SceneDrawing, MousePositionsBecomeScreenPixelsFromTheBottomLeft) {
    // Differs from the window's size, so the conversion has to scale as well as turn y over.
    dv::Screen::SetResolution(640, 360);
    Frames(1);
    dv::DeviceInput input(const_cast<dv::Window&>(frontEnd.GetWindow()), {});
    int w = 0, h = 0;
    frontEnd.GetWindow().WindowSize(w, h);
    // In a window of 1280 by 720 the last pixel (1279, 719) scales to 639.5 across and 0.5 up,
    // hence the tolerance of 1.
    const dv::Vector2 topLeft = input.ToScreen(0, 0), bottomRight = input.ToScreen(w - 1, h - 1);
    EXPECT_NEAR(topLeft.x, 0, 1);
    EXPECT_NEAR(topLeft.y, 360, 1);
    EXPECT_NEAR(bottomRight.x, 640, 1);
    EXPECT_NEAR(bottomRight.y, 0, 1);
}

} // namespace
