/*
 * Builds a complete scene in code, without asset files, that exercises the renderer: blended sky,
 * fog, terrain with optional grass, a lightmapped hut, transparent, unlit and outlined objects, a
 * point light, 3D text and an interface. Build makes the textures and materials first, places
 * objects on the height sampled from the terrain, and adds the camera and interface last. Textures
 * come from fixed formulas, so each run gives the same ones; the Spinners and the button's
 * reaction change the picture over time. Build also replaces the global RenderSettings and
 * Lightmaps, which are not part of the returned scene.
 */
#include "engine/frontend/RenderTestScene.h"

#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Lightmaps.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Outline.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Terrain.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <cmath>

namespace dv {

namespace {

/// Turns its object about the vertical, so a run shows motion.
class Spinner : public ComponentT<Spinner> {
public:
    float degreesPerSecond = 40;
    // Scaling by the frame's time keeps the speed the same at any frame rate.
    void Update() override { GetTransform().Rotate({0, degreesPerSecond * Time::DeltaTime(), 0}); }
    const char* TypeName() const override { return "Spinner"; }
};

// Blends from a (t 0) to b (t 1), with t expected in that range, as the result must fit a byte.
// Adding 0.5 rounds to nearest instead of cutting off: 84 to 58 at 0.25 is 77.5 and becomes 78.
// The inputs' alpha is ignored and the result is opaque.
Color32 Mix(Color32 a, Color32 b, float t) {
    auto l = [t](uint8_t x, uint8_t y) { return uint8_t(float(x) + (float(y) - float(x)) * t + 0.5f); };
    return {l(a.r, b.r), l(a.g, b.g), l(a.b, b.b), 255};
}

// A repeatable value from 0 to 1 for a pixel, made from 16 bits of an integer hash that relies on
// unsigned wrap-around.
float Noise(int x, int y) {
    uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return float(h & 0xFFFF) / 65535.0f;
}

// The factor 0.6 keeps each pixel nearer to the base than a full swing would: at most 60 percent
// of the way to the other colour.
std::shared_ptr<Texture2D> Speckled(Color32 base, Color32 other, const char* name) {
    auto t = std::make_shared<Texture2D>(64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            t->SetPixel32(x, y, Mix(base, other, Noise(x, y) * 0.6f));
    t->SetName(name);
    // Apply comes after the last pixel, since GPU copies are renewed when it moves the update
    // count.
    t->Apply();
    return t;
}

/// One side of the sky: zenith at the top, horizon in the middle, the ground's haze below.
std::shared_ptr<Texture2D> SkySide(Color32 zenith, Color32 horizon, Color32 below, float v0, float v1) {
    // Four columns are enough, as the colour changes by row alone.
    auto t = std::make_shared<Texture2D>(4, 64);
    // Repeating would filter the zenith row into the ground row at the picture's edge and show as
    // a seam.
    t->wrapMode = TextureWrapMode::Clamp;
    for (int y = 0; y < 64; ++y) {
        const float v = v0 + (v1 - v0) * (float(y) + 0.5f) / 64.0f; // 0 bottom of the sky .. 1 top
        // The exponents shape the fade on either side of the horizon. At v 0.75 the colour is
        // already 0.5^0.6, about 66 percent, on its way to the zenith; at v 0.25 just 0.5^3, about
        // 13 percent, on its way from the ground to the horizon.
        const Color32 c = v >= 0.5f ? Mix(horizon, zenith, std::pow((v - 0.5f) * 2, 0.6f))
                                    : Mix(below, horizon, std::pow(v * 2, 3.0f));
        for (int x = 0; x < 4; ++x)
            t->SetPixel32(x, y, c);
    }
    t->Apply();
    return t;
}

// Fills one of the sky's two texture sets, whose names end in the set's number. The four sides
// share one texture.
void SkySet(Material& sky, int set, Color32 zenith, Color32 horizon, Color32 below) {
    const std::string n = std::to_string(set);
    auto side = SkySide(zenith, horizon, below, 0, 1);
    for (const char* s : {"_FrontTex", "_BackTex", "_LeftTex", "_RightTex"})
        sky.SetTexture(s + n, side);
    // With both ends of v at 1 each row has the plain zenith colour, which meets the top of the
    // sides; the same trick with 0 gives the ground below.
    sky.SetTexture("_UpTex" + n, SkySide(zenith, zenith, zenith, 1, 1));
    sky.SetTexture("_DownTex" + n, SkySide(below, below, below, 0, 0));
}

// Makes an object whose transform is a RectTransform from the start. That is what makes the
// static_cast below valid, so the two must stay together.
RectTransform* UiObject(Scene& scene, const char* name, Transform* parent, Vector2 anchorMin,
                        Vector2 anchorMax, Vector2 pivot, Vector2 position, Vector2 size) {
    GameObject* go = scene.CreateGameObject(name, parent, std::make_unique<RectTransform>());
    go->SetLayer(5);
    auto* rt = static_cast<RectTransform*>(&go->GetTransform());
    rt->SetAnchors(anchorMin, anchorMax);
    rt->SetPivot(pivot);
    rt->SetAnchoredPosition(position);
    rt->SetSizeDelta(size);
    return rt;
}

// With the default anchors and no size the label covers its parent, as the button's and progress
// bar's captions do.
Text* Label(Scene& scene, const char* name, Transform* parent, const std::string& text, int size,
            TextAnchor align, Vector2 anchorMin = {0, 0}, Vector2 anchorMax = {1, 1}, Vector2 position = {},
            Vector2 sizeDelta = {}) {
    RectTransform* rt =
        UiObject(scene, name, parent, anchorMin, anchorMax, {0.5f, 0.5f}, position, sizeDelta);
    auto* t = rt->GetGameObject().AddComponent<Text>();
    t->text = text;
    t->fontSize = size;
    t->alignment = align;
    // Labels stay out of raycasts, so a caption lying over the button does not take the pointer
    // from it.
    t->raycastTarget = false;
    return t;
}

// Creates a panel with title, rich text and a progress bar at the top left, and a button at the
// bottom right that reacts to a click. The texts are Cyrillic with a dash and a middle dot, so the
// font must have those glyphs.
void BuildInterface(Scene& scene) {
    GameObject* canvasObject = scene.CreateGameObject("Canvas", nullptr, std::make_unique<RectTransform>());
    canvasObject->SetLayer(5);
    canvasObject->AddComponent<Canvas>();
    auto* scaler = canvasObject->AddComponent<CanvasScaler>();
    scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    // The positions and sizes below are in units of this 1280 by 720 layout, not in screen pixels.
    scaler->referenceResolution = {1280, 720};
    scaler->matchWidthOrHeight = 0.5f;
    Transform* root = &canvasObject->GetTransform();

    // Anchor and pivot are the same corner, so the offset is the margin from the screen's corner:
    // 24 in and 24 down, y pointing up.
    RectTransform* panel = UiObject(scene, "Panel", root, {0, 1}, {0, 1}, {0, 1}, {24, -24}, {560, 178});
    panel->GetGameObject().AddComponent<Image>()->color = {0.04f, 0.06f, 0.09f, 0.72f};
    Text* title = Label(scene, "Title", panel, "Дусквейн · проверка отрисовки", 28, TextAnchor::UpperLeft,
                        {0, 1}, {1, 1}, {0, -30}, {-36, 40});
    title->fontStyle = FontStyle::Bold;
    Label(
        scene, "Text", panel,
        "Туман, небо, <color=#FFB700>свет</color> и <b>тени</b> — всё на месте.\n<i>Ёлки, избы, колодец.</i>",
        19, TextAnchor::UpperLeft, {0, 1}, {1, 1}, {0, -88}, {-36, 60});

    // The anchors span the panel's width, so the size is a difference: 560 less 36 leaves a bar
    // 524 wide.
    RectTransform* bar = UiObject(scene, "ProgressBar", panel, {0, 0}, {1, 0}, {0.5f, 0}, {0, 18}, {-36, 20});
    bar->GetGameObject().AddComponent<Image>()->color = {0.12f, 0.13f, 0.15f, 0.95f};
    RectTransform* fillRect = UiObject(scene, "Fill", bar, {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {-4, -4});
    auto* fill = fillRect->GetGameObject().AddComponent<Image>();
    fill->color = {0.95f, 0.62f, 0.12f, 1};
    fill->type = Image::Type::Filled;
    fill->fillMethod = Image::FillMethod::Horizontal;
    // Keep in step with the 65% written in the caption below.
    fill->SetFillAmount(0.65f);
    Label(scene, "Caption", bar, "Загрузка 65%", 14, TextAnchor::MiddleCenter)->color = {1, 1, 1, 0.9f};

    RectTransform* buttonRect = UiObject(scene, "Button", root, {1, 0}, {1, 0}, {1, 0}, {-32, 32}, {260, 68});
    auto* image = buttonRect->GetGameObject().AddComponent<Image>();
    image->color = {0.22f, 0.36f, 0.62f, 1};
    auto* button = buttonRect->GetGameObject().AddComponent<Button>();
    Text* caption = Label(scene, "Text", buttonRect, "Нажми меня", 26, TextAnchor::MiddleCenter);
    // The listener lives in the button and may run after the image or caption has been destroyed.
    // Handles let it find out, where captured raw pointers would dangle; hence the null checks
    // inside.
    Handle<Image> imageHandle(image);
    Handle<Text> captionHandle(caption);
    button->onClick.AddListener([imageHandle, captionHandle] {
        if (Image* i = imageHandle.Get()) i->color = {0.16f, 0.72f, 0.27f, 1};
        if (Text* t = captionHandle.Get()) t->text = "Нажато!";
    });
}

// Creates one primitive with its renderer. The material is shared and not copied, so a later
// change to it shows on all shapes that use it. Position is set in world space and scale relative
// to the parent.
MeshRenderer* Shape(Scene& scene, const char* name, PrimitiveType type,
                    const std::shared_ptr<Material>& material, const Vector3& position,
                    const Vector3& scale = Vector3::one(), Transform* parent = nullptr) {
    GameObject* go = scene.CreateGameObject(name, parent);
    go->GetTransform().SetPosition(position);
    go->GetTransform().SetLocalScale(scale);
    go->AddComponent<MeshFilter>()->SetPrimitive(type);
    auto* r = go->AddComponent<MeshRenderer>();
    r->SetSharedMaterial(material);
    return r;
}

} // namespace

// The caller owns the scene. Some steps depend on earlier ones: the settings are reset before
// being set, and the terrain is complete before its height is sampled.
std::unique_ptr<Scene> RenderTestScene::Build(const RenderTestSceneDef& def) {
    auto scene = std::make_unique<Scene>(Name, false);

    // Look: a blue day sky half-way to evening, haze of the horizon's colour.
    auto sky = std::make_shared<Material>(MaterialShader::Skybox, "Sky");
    SkySet(*sky, 1, {46, 98, 178}, {178, 200, 220}, {96, 104, 96});
    SkySet(*sky, 2, {60, 52, 120}, {236, 150, 92}, {80, 70, 64});
    sky->SetFloat("_Blend", 0.3f);
    sky->SetFloat("_Rotation", 20);
    // Clears what an earlier scene left in the global settings; done later, it would wipe the
    // values set below.
    RenderSettings::ResetToDefaults();
    RenderSettings::SetSkybox(sky);
    RenderSettings::SetFog(true);
    RenderSettings::SetFogMode(FogMode::Linear);
    RenderSettings::SetFogColor({0.72f, 0.76f, 0.80f, 1});
    // Linear fog between 25 and 140 is half way at 82.5. It is complete long before the camera's
    // far plane at 400, so the cut there does not show on the ground.
    RenderSettings::SetFogStartDistance(25);
    RenderSettings::SetFogEndDistance(140);
    RenderSettings::SetAmbientLight({0.36f, 0.38f, 0.42f, 1});

    GameObject* sun = scene->CreateGameObject("Sun");
    sun->GetTransform().SetRotation(Quaternion::Euler(48, 35, 0));
    auto* sunLight = sun->AddComponent<Light>();
    sunLight->color = {1.0f, 0.95f, 0.85f, 1};
    sunLight->intensity = 1.0f;

    // Ground: rolling hills around a flat middle.
    const int res = 129;
    const Vector3 size{240, 14, 240};
    auto data = std::make_shared<TerrainData>(res, size);
    std::vector<float> heights(size_t(res) * size_t(res));
    for (int z = 0; z < res; ++z)
        for (int x = 0; x < res; ++x) {
            // Grid position from the middle, from -0.5 to 0.5 on each axis; r below is the
            // distance from the middle in the same unit.
            const float u = float(x) / float(res - 1) - 0.5f, v = float(z) / float(res - 1) - 0.5f;
            const float r = std::sqrt(u * u + v * v);
            // The waves add at most 0.4 either way, so hills stays between 0.1 and 0.9, inside the
            // 0 to 1 range of a height.
            const float hills =
                0.5f + 0.25f * std::sin(u * 19) * std::cos(v * 15) + 0.15f * std::sin(u * 7 + v * 5);
            // Up to r 0.08, about 19 units of the 240, the ground is flat at 0.2; from r 0.33,
            // about 79 units, the hills have their full height, with a smooth passage between.
            heights[size_t(z) * size_t(res) + size_t(x)] =
                0.2f + (hills - 0.2f) * std::clamp((r - 0.08f) * 4, 0.0f, 1.0f);
        }
    data->SetHeights(res, heights);
    GameObject* ground = scene->CreateGameObject("Terrain");
    // Moves the terrain's corner so that its middle lies at the origin, and lowers it by 0.2 * 14
    // = 2.8 so that the flat part is at about height 0.
    ground->GetTransform().SetPosition({-120, -0.2f * size.y, -120});
    auto* terrain = ground->AddComponent<Terrain>();
    terrain->terrainData = data;
    auto groundMaterial = std::make_shared<Material>(MaterialShader::Lit, "Ground");
    groundMaterial->SetMainTexture(Speckled({84, 118, 52}, {58, 84, 40}, "grass"));
    groundMaterial->SetTextureScale("_MainTex", {40, 40});
    terrain->SetSharedMaterial(groundMaterial);
    terrain->detailObjectDistance = 60;
    // A density of 0 makes GrassRenderer::Draw return before it does any work, which turns grass
    // off.
    terrain->detailObjectDensity = def.grass ? 0.8f : 0.0f;

    // Objects.
    auto wood = std::make_shared<Material>(MaterialShader::Lit, "Wood");
    wood->SetMainTexture(Speckled({140, 98, 60}, {104, 70, 40}, "wood"));
    auto stone = std::make_shared<Material>(MaterialShader::Lit, "Stone");
    stone->SetMainColor({0.62f, 0.62f, 0.60f, 1});
    auto roof = std::make_shared<Material>(MaterialShader::Lit, "Roof");
    roof->SetMainColor({0.55f, 0.22f, 0.16f, 1});
    auto glass = std::make_shared<Material>(MaterialShader::Lit, "Glass");
    glass->SetMainColor({0.55f, 0.8f, 1.0f, 0.4f});
    // The colour's alpha of 0.4 goes together with this flag, which marks the material as
    // see-through.
    glass->SetTransparent(true);
    auto lamp = std::make_shared<Material>(MaterialShader::Unlit, "Lamp");
    lamp->SetMainColor({1.0f, 0.85f, 0.45f, 1});

    // Ground height at the middle. The objects near it are placed relative to this, so they follow
    // if the terrain's numbers change. Needs the terrain's data and position set above.
    const float y0 = terrain->SampleHeight({0, 0, 0});
    // A hut, lit by its own baked lightmap: bright towards the door, dark in the corners.
    auto baked = std::make_shared<Texture2D>(32, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const float dx = (float(x) - 16) / 16, dy = (float(y) - 20) / 16;
            // Brightness falls with distance from texel (16, 20). There k is 1; at texel (0, 0)
            // the distance is about 1.6, which would go below zero, so the floor of 0.25 holds and
            // k is about 0.21.
            const float k = std::clamp(1.2f - std::sqrt(dx * dx + dy * dy) * 0.8f, 0.25f, 1.2f) / 1.2f;
            baked->SetPixel(x, y, {k * 1.05f, k * 0.95f, k * 0.8f, 1});
        }
    baked->Apply();
    // The hut's lightmapIndex of 0 below refers to the place in this list.
    Lightmaps::Install({baked});
    MeshRenderer* hut = Shape(*scene, "Hut", PrimitiveType::Box, wood, {-7, y0 + 1.5f, 9}, {5, 3, 4});
    hut->lightmapIndex = 0;
    // The roof's centre at 3.4 less half its height of 0.8 is 3, the top of the hut's walls. It is
    // wider than the hut by 0.3 on each side.
    Shape(*scene, "HutRoof", PrimitiveType::Box, roof, {-7, y0 + 3.4f, 9}, {5.6f, 0.8f, 4.6f});

    MeshRenderer* well =
        Shape(*scene, "Well", PrimitiveType::Cylinder, stone, {4, y0 + 0.6f, 6}, {2, 0.6f, 2});
    GameObject* label = scene->CreateGameObject("WellLabel");
    // The text's lower edge sits 1.4 above the well's centre, and the anchor set below lets it
    // grow upwards from there.
    label->GetTransform().SetPosition(well->GetTransform().Position() + Vector3(0, 1.4f, 0));
    auto* text = label->AddComponent<TextMesh>();
    text->text = "Колодец";
    text->characterSize = 0.9f;
    text->anchor = TextAnchor::LowerCenter;
    text->color = {1, 0.95f, 0.8f, 1};

    MeshRenderer* crate = Shape(*scene, "Crate", PrimitiveType::Box, wood, {0.5f, y0 + 0.5f, 3});
    crate->GetTransform().SetRotation(Quaternion::Euler(0, 25, 0));
    crate->GetGameObject().AddComponent<Outline>(); // red, 5 pixels: the highlight of a needed item

    Shape(*scene, "Boulder", PrimitiveType::Sphere, stone, {8, y0 + 0.9f, 12}, {1.8f, 1.8f, 1.8f});
    Shape(*scene, "Post", PrimitiveType::Capsule, wood, {-2.5f, y0 + 1, 4.5f}, {0.5f, 1, 0.5f});
    MeshRenderer* orb =
        Shape(*scene, "GlassOrb", PrimitiveType::Sphere, glass, {2.5f, y0 + 1.4f, 4}, {1.4f, 1.4f, 1.4f});
    orb->GetGameObject().AddComponent<Spinner>();
    MeshRenderer* turning =
        Shape(*scene, "Turning", PrimitiveType::Box, stone, {-3, y0 + 0.8f, 14}, {1.2f, 1.6f, 1.2f});
    turning->GetGameObject().AddComponent<Spinner>()->degreesPerSecond = 60;

    GameObject* lantern = scene->CreateGameObject("Lantern");
    // Just in front of the hut's near wall, which is at z 7 (centre 9 less half the depth of 4),
    // so the light's falloff is visible on it.
    lantern->GetTransform().SetPosition({-4, y0 + 1.8f, 6.4f});
    auto* lanternLight = lantern->AddComponent<Light>();
    lanternLight->type = LightType::Point;
    lanternLight->color = {1.0f, 0.7f, 0.35f, 1};
    lanternLight->intensity = 1.6f;
    lanternLight->range = 7;
    // A point light has no body of its own; this small unlit sphere marks its place and keeps its
    // colour whatever light falls on it.
    Shape(*scene, "LanternGlow", PrimitiveType::Sphere, lamp, lantern->GetTransform().Position(),
          {0.3f, 0.3f, 0.3f});

    // Many more for benchmarks: three shapes, three materials, so the batches stay few.
    if (def.extraObjects > 0) {
        GameObject* group = scene->CreateGameObject("Crowd");
        // Side of the smallest square grid that holds them all: 10 objects give 4 columns, with
        // rows of 4, 4 and 2.
        const int side = int(std::ceil(std::sqrt(double(def.extraObjects))));
        const std::shared_ptr<Material> materials[3] = {wood, stone, roof};
        const PrimitiveType types[3] = {PrimitiveType::Box, PrimitiveType::Sphere, PrimitiveType::Cylinder};
        for (int i = 0; i < def.extraObjects; ++i) {
            // Columns are 2.2 apart and spread around x 0: with 4 of them they stand at -4.4,
            // -2.2, 0 and 2.2. Rows start at z 10 and go away from the camera.
            const float x = (float(i % side) - float(side) * 0.5f) * 2.2f;
            const float z = 10 + float(i / side) * 2.2f;
            // Sampled per object, as a large crowd reaches out of the flat middle into the hills.
            const float y = terrain->SampleHeight({x, 0, z});
            // The shape changes with each object and the material after three, so nine objects in
            // a row cover all nine pairs; object 4, for example, is a stone sphere.
            Shape(*scene, "Crowd", types[i % 3], materials[(i / 3) % 3], {x, y + 0.5f, z}, Vector3::one(),
                  &group->GetTransform());
        }
    }

    GameObject* cameraObject = scene->CreateGameObject("Main Camera");
    cameraObject->SetTag("MainCamera");
    // Stands in front of the objects, on the negative z side, and looks along positive z with a
    // slight downward tilt.
    cameraObject->GetTransform().SetPosition({0, y0 + 3.2f, -9});
    cameraObject->GetTransform().SetRotation(Quaternion::Euler(6, 0, 0));
    auto* camera = cameraObject->AddComponent<Camera>();
    camera->fieldOfView = 60;
    camera->nearClipPlane = 0.3f;
    camera->farClipPlane = 400;

    BuildInterface(*scene);
    return scene;
}

} // namespace dv
