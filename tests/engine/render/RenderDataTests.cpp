// The render components as data: registered by name with their fields, read from a scene file
// with the materials, meshes, textures and heightmaps it names.
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/LoadReport.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Lightmaps.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Outline.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Terrain.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/SceneManager.h"
#include "tests/engine/assets/TestAssets.h"
#include "tests/engine/platform/LogCapture.h"

#include <gtest/gtest.h>

namespace {

using dv::Vector3;

// Shared ground for the data tests. Members are built in the order written and destroyed in
// reverse, so the engine comes first and goes last, after the log capture and the asset root.
class RenderData : public ::testing::Test {
protected:
    // The settings, lightmaps and loaded assets are reached through static calls, so what one test
    // sets would carry into the next. gtest runs TearDown before it destroys the fixture's
    // members, so the engine and its scene are still there.
    void TearDown() override {
        dv::RenderSettings::ResetToDefaults();
        dv::Lightmaps::Clear();
        dv::RenderAssets::Clear();
    }
    dv::Engine engine;
    ScopedAssetRoot root{ScopedAssetRoot::Fixtures("render")};
    LogCapture log;
};

TEST_F(RenderData, EveryRenderComponentIsCreatedByItsName) {
    for (const char* name : {"Camera", "Light", "MeshFilter", "MeshRenderer", "Terrain", "TextMesh",
                             "Outline", "Skybox", "SceneRenderSettings"}) {
        auto c = dv::ComponentRegistry::Create(name);
        // Fatal, because the next line dereferences the component. The name is streamed so a
        // failure tells which turn of the loop it was.
        ASSERT_NE(c, nullptr) << name;
        EXPECT_STREQ(c->TypeName(), name);
    }
}

// Building and activating are separate steps: BuildScene fills the report and hands back a scene,
// and the checks on global state hold only once the engine has taken that scene over.
TEST_F(RenderData, ASceneFileSetsTheLookAndEveryRenderComponentWithWhatItNames) {
    dv::LoadReport report;
    auto scene = dv::SceneManager::BuildScene("RenderData", report);
    ASSERT_NE(scene, nullptr);
    ASSERT_TRUE(report.Ok());
    engine.ReplaceScene(std::move(scene));
    // The local pointer was moved from, so the scene has to be reached through the engine from
    // here on.
    dv::Scene& s = engine.ActiveScene();

    // The look, applied when the scene woke.
    EXPECT_TRUE(dv::RenderSettings::Fog());
    EXPECT_EQ(dv::RenderSettings::FogEndDistance(), 80.0f);
    // Comparing the text form checks the colour in 8-bit steps: 0x33, 0x66 and 0x99 are 51, 102
    // and 153, that is 0.2, 0.4 and 0.6 of 255.
    EXPECT_EQ(dv::RenderSettings::AmbientLight().ToHtmlRGBA(), "#336699FF");
    auto sky = dv::RenderSettings::Skybox();
    ASSERT_NE(sky, nullptr);
    EXPECT_EQ(sky->Shader(), dv::MaterialShader::Skybox);
    EXPECT_EQ(sky->GetFloat("_Blend"), 0.25f);
    EXPECT_NE(sky->GetTexture("_FrontTex1"), nullptr);
    // A lightmap that is missing keeps its place, so the indices of the others stay right.
    ASSERT_EQ(dv::Lightmaps::Count(), 2);
    EXPECT_NE(dv::Lightmaps::Get(0), nullptr);
    EXPECT_EQ(dv::Lightmaps::Get(1), nullptr);
    EXPECT_EQ(log.Count(dv::LogLevel::Error, "Textures/missing"), 1);

    dv::Camera* camera = dv::Camera::Main();
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->fieldOfView, 50.0f);
    EXPECT_EQ(camera->clearFlags, dv::CameraClearFlags::SolidColor);
    EXPECT_EQ(dv::Light::Sun()->intensity, 0.8f);

    auto* rock = s.Find("Rock")->GetComponent<dv::MeshRenderer>();
    // Pointers are compared, not shapes: a renderer naming a primitive must hold the one shared
    // mesh that PrimitiveMeshes hands out.
    EXPECT_EQ(rock->GetMesh(), dv::PrimitiveMeshes::Get(dv::PrimitiveType::Sphere));
    EXPECT_TRUE(Vector3::Approximately(rock->Bounds().size(), {2, 2, 2}, 1e-4f));
    ASSERT_NE(rock->SharedMaterial(), nullptr);
    EXPECT_EQ(rock->SharedMaterial()->GetMainColor().ToHtmlRGBA(), "#8C8A80FF");
    EXPECT_EQ(rock->SharedMaterial()->GetTextureScale("_MainTex"), dv::Vector2(4, 2));
    EXPECT_EQ(rock->lightmapIndex, 0);
    EXPECT_EQ(s.Find("Rock")->GetComponent<dv::Outline>()->outlineColor, dv::Color(0, 1, 0, 1));
    // Renderers naming the same material share it.
    EXPECT_EQ(s.Find("Ground")->GetComponent<dv::Terrain>()->SharedMaterial(), rock->SharedMaterial());

    auto wedge = s.Find("Wedge")->GetComponent<dv::MeshRenderer>()->GetMesh();
    ASSERT_NE(wedge, nullptr);
    // The index list holds three entries per triangle, so four triangles make 12.
    EXPECT_EQ(wedge->triangles.size(), 4u * 3u);
    EXPECT_EQ(s.Find("Label")->GetComponent<dv::TextMesh>()->anchor, dv::TextAnchor::LowerCenter);

    // The heightmap rises from 0 on the left to 252/255 on the right over 4 units.
    auto* ground = s.Find("Ground")->GetComponent<dv::Terrain>();
    ASSERT_NE(ground->GetData(), nullptr);
    EXPECT_EQ(ground->GetData()->Resolution(), 5);
    // x = 0 is half-way across, where the sample is half of 252: 4 * 126 / 255 is about 1.98. The
    // looser tolerance here allows for rounding in the interpolation.
    EXPECT_NEAR(ground->SampleHeight({0, 0, 0}), 4 * 126.0f / 255.0f, 1e-3);
    EXPECT_NEAR(ground->SampleHeight({-8, 0, 0}), 0, 1e-4);

    // A copy of an object made from data keeps what the data said.
    dv::GameObject* copy = dv::GameObject::Instantiate(*s.Find("Rock"));
    // Again pointers: the copy refers to the same material and mesh as the rock and does not get
    // clones of its own.
    EXPECT_EQ(copy->GetComponent<dv::MeshRenderer>()->SharedMaterial(), rock->SharedMaterial());
    EXPECT_EQ(copy->GetComponent<dv::MeshRenderer>()->GetMesh(), rock->GetMesh());
}

TEST_F(RenderData, MissingAssetsReadAsNothingWithOneErrorEach) {
    // Two rounds, because a failed lookup must be remembered. Each name is asked for twice, yet
    // the counts below allow one error per name, so the second request may return null but must
    // not log again.
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(dv::RenderAssets::FindMaterial("Materials/none"), nullptr);
        EXPECT_EQ(dv::RenderAssets::FindMesh("Meshes/none"), nullptr);
        EXPECT_EQ(dv::RenderAssets::FindTexture("Textures/none"), nullptr);
    }
    EXPECT_EQ(log.Count(dv::LogLevel::Error, "Materials/none"), 1);
    EXPECT_EQ(log.Count(dv::LogLevel::Error, "Meshes/none"), 1);
    EXPECT_EQ(log.Count(dv::LogLevel::Error, "Textures/none"), 1);
    EXPECT_EQ(dv::RenderAssets::FindTexture("../outside"), nullptr); // refused, never opened
}

// Needs no fixture: ParseMaterial works on text alone, and the file name passed in serves as the
// prefix of the problem line.
TEST(RenderAssets, BrokenMaterialsNameTheLineAndTheFault) {
    struct Case {
        const char* text;
        const char* expected; ///< the start of the first problem line
    } cases[] = {
        {"<material shader=\"Shiny\"/>", "m.xml:1: unknown shader 'Shiny'"},
        {"<material>\n  <color name=\"_Color\" value=\"red\"/>\n</material>", "m.xml:2: colour 'red'"},
        {"<material>\n\n  <float name=\"_Blend\" value=\"half\"/>\n</material>",
         "m.xml:3: '_Blend' needs a number"},
        {"<material>\n  <texture name=\"_MainTex\" tiling=\"2\"/>\n</material>",
         "m.xml:2: tiling of '_MainTex'"},
        {"<material>\n  <float value=\"1\"/>\n</material>", "m.xml:2: <float> needs a name"},
        {"<material>\n  <glow name=\"x\"/>\n</material>", "m.xml:2: unknown element <glow>"},
        {"<mat/>", "m.xml:1: the root element must be <material>"},
        {"<material>\n<color", "m.xml:2: not XML"},
    };
    for (const Case& c : cases) {
        // A fresh string per case, so a message left by the previous one cannot satisfy the check.
        std::string error;
        EXPECT_EQ(dv::RenderAssets::ParseMaterial(c.text, "m.xml", error), nullptr) << c.text;
        // rfind with position 0 can match only at the very start, so this is a prefix test: it
        // gives 0 on a match and npos otherwise. The rest of the message is free to change.
        EXPECT_EQ(error.rfind(c.expected, 0), 0u) << error;
    }
    std::string error;
    auto fine = dv::RenderAssets::ParseMaterial("<material shader=\"Unlit\" transparent=\"true\"><color "
                                                "name=\"_Color\" value=\"#FF000080\"/></material>",
                                                "m.xml", error);
    ASSERT_NE(fine, nullptr) << error;
    EXPECT_TRUE(fine->IsTransparent());
    EXPECT_EQ(fine->Shader(), dv::MaterialShader::Unlit);
    // The last two digits of the colour are alpha: 0x80 is 128, so about 0.502.
    EXPECT_NEAR(fine->GetMainColor().a, 128.0f / 255.0f, 1e-6);
}

} // namespace
