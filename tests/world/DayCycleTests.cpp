// The location's clock and look: ticks every 2 s of scaled time with the excess dropped, the torch
// hours, the key moments and their blends, the colours they give the ambient light, fog and fog
// plane, the sky sets bound to the sky material, the lightmaps painted at once or over frames, and
// the nature materials' colour keys.
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Lightmaps.h"
#include "engine/render/Material.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/RenderSettings.h"
#include "world/GameTimeManager.h"
#include "world/LightmapBlender.h"
#include "world/NatureMaterialsPainter.h"

#include "tests/engine/assets/TestAssets.h"
#include "tests/engine/platform/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <memory>

namespace {

using Duskvane::DateTime;
using Duskvane::GameTimeManager;
using Duskvane::LightmapBlender;
using T = GameTimeManager::TypeTimeOfDay;

// Seconds since midnight, the unit the clock's static checks and LookAt take: H(4, 30) is 16,200.
constexpr int H(int hours, int minutes = 0, int seconds = 0) {
    return hours * 3600 + minutes * 60 + seconds;
}

::testing::AssertionResult ColorNear(const dv::Color& a, const dv::Color& b, float eps = 1e-3f) {
    // Alpha is compared like the other channels, so a colour with the right rgb and a lost alpha
    // fails.
    if (std::fabs(a.r - b.r) <= eps && std::fabs(a.g - b.g) <= eps && std::fabs(a.b - b.b) <= eps &&
        std::fabs(a.a - b.a) <= eps)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << a << " vs " << b;
}

// Holds a clock on an object that is still switched off, so a test can change its settings and
// time before Wake() starts it. Ambient light, fog and lightmaps are global, so they are reset
// both before and after each test.
class DayCycle : public ::testing::Test {
protected:
    void SetUp() override {
        dv::Time::SetTimeScale(1);
        dv::RenderSettings::ResetToDefaults();
        dv::Lightmaps::Clear();
        go = engine.ActiveScene().CreateGameObject("Managers");
        go->SetActive(false);
        clock = go->AddComponent<GameTimeManager>();
        clock->gameTime = *DateTime::FromParts(2026, 6, 1, 12, 0, 0);
        // The four times of day have clearly different colours, so a blend of the wrong pair
        // cannot pass for the right one.
        clock->morningLightmap = {0.8f, 0.6f, 0.5f, 1}, clock->dayLightmap = {1, 1, 1, 1};
        clock->eveningLightmap = {0.6f, 0.4f, 0.4f, 1}, clock->nightLightmap = {0.1f, 0.1f, 0.3f, 1};
        clock->morningFog = {0.7f, 0.6f, 0.6f, 1}, clock->dayFog = {0.6f, 0.7f, 0.8f, 1};
        clock->eveningFog = {0.5f, 0.3f, 0.3f, 1}, clock->nightFog = {0.02f, 0.02f, 0.08f, 1};
    }
    void TearDown() override {
        dv::RenderSettings::ResetToDefaults();
        dv::Lightmaps::Clear();
    }
    // The zero-length frame lets the woken components start without adding any time to the clock's
    // timer.
    void Wake() {
        go->SetActive(true);
        engine.Step(0.0);
    }
    // Writes the field directly, so nobody is told of the change. It takes a time within one day,
    // 0 to 86,399: 16,200 becomes 4:30:00.
    void At(int secondsOfDay) {
        clock->gameTime =
            *DateTime::FromParts(2026, 6, 1, secondsOfDay / 3600, secondsOfDay / 60 % 60, secondsOfDay % 60);
    }

    dv::Engine engine;
    dv::GameObject* go = nullptr;
    GameTimeManager* clock = nullptr;
};

// The timer is compared with 2 s before the frame's own time is added. That is why 2.1 s after the
// seventh frame gives no tick yet, and why the timer reads exactly 0 after the eighth. With 0.3 s
// frames a tick therefore comes every 2.4 s.
TEST_F(DayCycle, TheClockTicksOnTheFrameAfterTwoSecondsAndDropsTheExcess) {
    clock->isEnabledVisual = false;
    Wake();
    int ticks = 0;
    clock->OnGameTimeChanged.Add([&] { ++ticks; });
    const DateTime start = clock->GameTime();
    // Frames of 0.3 s: 2.1 s after seven frames, the tick on the eighth, which adds nothing.
    for (int frame = 1; frame <= 7; ++frame)
        engine.Step(0.3);
    EXPECT_EQ(ticks, 0);
    engine.Step(0.3);
    EXPECT_EQ(ticks, 1);
    // One tick moves the game's time on by 59 seconds, not by a full minute.
    EXPECT_EQ(clock->GameTime().SecondsSince(start), 59);
    EXPECT_EQ(clock->timer, 0.0f) << "the 0.1 s over is dropped";
    for (int frame = 0; frame < 8; ++frame)
        engine.Step(0.3);
    EXPECT_EQ(ticks, 2) << "eight frames a tick, never two in one frame";
    // Twenty frames of 0.3 s would be enough for two more ticks if the clock counted real time.
    dv::Time::SetTimeScale(0);
    for (int frame = 0; frame < 20; ++frame)
        engine.Step(0.3);
    EXPECT_EQ(ticks, 2) << "a frozen game's clock stands still";
    dv::Time::SetTimeScale(1);
    clock->SetGameTime(start);
    EXPECT_EQ(ticks, 3) << "setting it announces it too";
    // The time changes here as well, but the listeners are not called, so the count stays at 3.
    clock->SetGameTimeWithoutNotify(start.AddSeconds(10));
    EXPECT_EQ(ticks, 3);
}

// The burning hours run across midnight and include both ends: 22:00:00 and 5:00:00 are lit, 21:59
// and 5:01 are not.
TEST_F(DayCycle, TheTorchBurnsFromTenAtNightToFiveInTheMorning) {
    struct Case {
        int time;
        bool lit;
    } cases[] = {{H(22), true},    {H(0), true},       {H(5), true},
                 {H(5, 1), false}, {H(21, 59), false}, {H(12), false}};
    for (const Case& c : cases)
        EXPECT_EQ(GameTimeManager::TorchLit(c.time), c.lit) << c.time / 60 << " minutes";

    // And the clock switches the torch it was given on its tick.
    dv::GameObject* torch = engine.ActiveScene().CreateGameObject("Torch");
    clock->playerTorch = torch;
    clock->isEnabledVisual = false;
    // The first tick gives 21:59:29 and the second 22:00:28, so the change to lit falls between
    // the two groups of eight frames.
    At(H(21, 58, 30));
    Wake();
    for (int frame = 0; frame < 8; ++frame)
        engine.Step(0.3);
    EXPECT_FALSE(torch->ActiveSelf()) << "21:58:30 + 59 s is still before 22:00";
    for (int frame = 0; frame < 8; ++frame)
        engine.Step(0.3);
    EXPECT_TRUE(torch->ActiveSelf());
}

// Blend is the share of the second look: 0 shows the first alone and 0.5 is halfway. At 7:00,
// midway between the morning look at 6:00 and the day look at 8:00, it is 0.5. Sky and colours
// have columns of their own because their second parts can differ, as they do at 19:00.
TEST_F(DayCycle, KeyMomentsAndTheBlendsBetweenThem) {
    struct Case {
        int time;
        T firstSky, secondSky, firstColors, secondColors;
        float blend;
    } cases[] = {
        {H(6), T::Morning, T::Day, T::Morning, T::Day, 0},
        {H(7), T::Morning, T::Day, T::Morning, T::Day, 0.5f},
        {H(8), T::Day, T::Evening, T::Day, T::Evening, 0},
        {H(4, 30), T::Night, T::Morning, T::Night, T::Morning, 0.5f},
        {H(12), T::Day, T::Evening, T::Day, T::Evening, 0},
        {H(18), T::Day, T::Evening, T::Day, T::Evening, 0.5f},
        {H(19), T::Evening, T::Day, T::Evening, T::Night, 0},
        {H(21, 30), T::Evening, T::Night, T::Evening, T::Night, 0.5f},
        {H(0), T::Night, T::Morning, T::Night, T::Morning, 0},
    };
    for (const Case& c : cases) {
        const GameTimeManager::Look look = clock->LookAt(c.time);
        EXPECT_EQ(look.firstSky, c.firstSky) << c.time / 60;
        EXPECT_EQ(look.secondSky, c.secondSky) << c.time / 60;
        EXPECT_EQ(look.firstColors, c.firstColors) << c.time / 60;
        EXPECT_EQ(look.secondColors, c.secondColors) << c.time / 60;
        EXPECT_FLOAT_EQ(look.blend, c.blend) << c.time / 60;
    }
    // An interval whose start is later than its end runs over midnight. Both ends belong to it, so
    // 4:00:00 is inside and one second later is outside.
    EXPECT_TRUE(GameTimeManager::TimeInInterval(H(23), H(22), H(4)));
    EXPECT_TRUE(GameTimeManager::TimeInInterval(H(4), H(22), H(4)));
    EXPECT_FALSE(GameTimeManager::TimeInInterval(H(4, 0, 1), H(22), H(4)));
}

TEST_F(DayCycle, TheLookTintsAmbientFogFogPlaneSkyAndLightmaps) {
    TempDir assets;
    std::filesystem::create_directories(assets.path / "Materials");
    std::ofstream(assets.path / "Materials/sky.xml") << R"(<material shader="Skybox"/>)";
    std::ofstream(assets.path / "Materials/fogplane.xml")
        << R"(<material shader="Unlit"><color name="_Color" value="#FFFFFF66"/></material>)";
    ScopedAssetRoot root(assets.path);
    // The material store is global, so it is emptied before the materials are looked up under the
    // temporary root, and again at the end so that they do not stay for later tests.
    dv::RenderAssets::Clear();
    clock->skyboxMat = "Materials/sky";
    clock->fogPlaneMaterial = "Materials/fogplane";
    clock->isEnabledVisual = false; // no look routine: the test applies the look itself
    Wake();
    clock->isEnabledVisual = true;
    const auto sky = dv::RenderAssets::FindMaterial("Materials/sky");
    const auto fogPlane = dv::RenderAssets::FindMaterial("Materials/fogplane");
    ASSERT_TRUE(sky && fogPlane);
    auto lightmap = std::make_shared<dv::Texture2D>(4, 4, dv::Color32(200, 100, 50, 77));
    // This texture is the source the blender paints from; the test keeps its own pointer to tell
    // it from the painted copy.
    dv::Lightmaps::Install({lightmap});
    auto* blender = go->AddComponent<LightmapBlender>();
    clock->morningSkybox.Front = dv::TextureRef("Textures/morning");
    clock->nightSkybox.Front = dv::TextureRef("Textures/night");

    At(H(4, 30));
    // With true the lightmaps are painted at once: the checks below find the new texture without a
    // frame being stepped.
    clock->SetSkyboxAndColorByCurrentTimeOfDay(true);
    const dv::Color tint(0.45f, 0.35f, 0.4f, 1); // halfway from night to morning
    EXPECT_TRUE(ColorNear(dv::RenderSettings::AmbientLight(), tint));
    // Halfway between the night and morning fog, for red (0.02 + 0.7) / 2 = 0.36. The fog plane
    // gets the same rgb, while its alpha stays at the 0x66 of its file, 102 / 255 = 0.4.
    EXPECT_TRUE(ColorNear(dv::RenderSettings::FogColor(), {0.36f, 0.31f, 0.34f, 1}));
    EXPECT_TRUE(ColorNear(fogPlane->GetMainColor(), {0.36f, 0.31f, 0.34f, 0.4f}))
        << "the plane keeps its alpha";
    EXPECT_FLOAT_EQ(sky->GetFloat("_Blend"), 0.5f);
    ASSERT_TRUE(clock->firstTemp && clock->secondTemp);
    EXPECT_EQ(clock->firstTemp->Front.Path(), "Textures/night");
    EXPECT_EQ(clock->secondTemp->Front.Path(), "Textures/morning");
    const auto painted = dv::Lightmaps::Get(0);
    ASSERT_TRUE(painted && painted != lightmap);
    // 200 * 0.45 = 90, 100 * 0.35 = 35 and 50 * 0.4 = 20.
    EXPECT_EQ(painted->GetPixel32(1, 1), dv::Color32(90, 35, 20, 77)) << "rgb times the tint, alpha kept";
    EXPECT_EQ(lightmap->GetPixel32(1, 1), dv::Color32(200, 100, 50, 77)) << "the source is never changed";

    At(H(12));
    clock->SetSkyboxAndColorByCurrentTimeOfDay(true);
    EXPECT_TRUE(ColorNear(dv::RenderSettings::AmbientLight(), clock->dayLightmap));
    EXPECT_FLOAT_EQ(sky->GetFloat("_Blend"), 0.0f);
    // After the second painting the blender holds one texture, not two, so painted sets do not
    // pile up as the day goes on.
    EXPECT_EQ(blender->PreviousPaintedTextures().size(), 1u);
    EXPECT_NE(dv::Lightmaps::Get(0), painted) << "a new set, the old one released";
    dv::RenderAssets::Clear();
}

// The work is spread over frames by a pixel count, and finishing a texture also ends the frame.
// The old lightmaps stay in place until the whole set is ready, so a half-painted set is never
// shown.
TEST_F(DayCycle, AsynchronousPaintingStopsAfterEvery32769Pixels) {
    Wake();
    auto big = std::make_shared<dv::Texture2D>(256, 256, dv::Color32(100, 100, 100, 255)); // 65,536 pixels
    auto small = std::make_shared<dv::Texture2D>(10, 10, dv::Color32(100, 100, 100, 255));
    dv::Lightmaps::Install({big, small});
    auto* blender = go->AddComponent<LightmapBlender>();
    blender->PaintLightmapAsync({0.5f, 0.5f, 0.5f, 1});
    int frames = 0;
    // The cap of 20 frames ends the loop if the painting never finishes.
    while (blender->IsPainting() && frames < 20) {
        EXPECT_EQ(dv::Lightmaps::Get(0), big) << "nothing is installed until all are painted";
        engine.Step(1.0 / 60);
        ++frames;
    }
    // 32,769 + 32,767 (the texture ends, then a frame ends), then the small one and its frame.
    EXPECT_EQ(frames, 4);
    // The last pixel of the big texture lies in its second portion, so this also shows that the
    // painting resumed where it had stopped.
    EXPECT_EQ(dv::Lightmaps::Get(0)->GetPixel32(255, 255), dv::Color32(50, 50, 50, 255));
    EXPECT_EQ(dv::Lightmaps::Get(1)->GetPixel32(0, 0), dv::Color32(50, 50, 50, 255));

    // A new request drops the one under way.
    blender->PaintLightmapAsync({1, 0, 0, 1});
    engine.Step(1.0 / 60);
    blender->PaintLightmapAsync({0, 1, 0, 1});
    while (blender->IsPainting())
        engine.Step(1.0 / 60);
    // Green is 100, not 50: the painting starts from the installed source, not from the grey
    // result of the first request. Red is 0, so nothing of the dropped request is left.
    EXPECT_EQ(dv::Lightmaps::Get(0)->GetPixel32(3, 3), dv::Color32(0, 100, 0, 255));
}

// Times are fractions of a day. After the latest key the span runs on to the earliest key of the
// next day: 0.99 lies 0.24 into the 0.25 between 0.75 and 1, which gives 0.96.
TEST(NatureMaterialsPainter, KeysListedLatestFirstBlendTowardsTheNextAcrossMidnight) {
    using Key = Duskvane::NatureMaterialsPainter::ColorByTimeData;
    const dv::Color c0(0, 0, 0, 1), c25(0.25f, 0, 0, 1), c50(0.5f, 0, 0, 1), c75(0.75f, 1, 0, 1);
    const std::vector<Key> keys = {{0.75f, c75}, {0.5f, c50}, {0.25f, c25}, {0, c0}};
    struct Case {
        float t;
        dv::Color color;
    } cases[] = {
        {0.8f, dv::Color::Lerp(c75, c0, 0.2f)}, // 20% of the way from the 0.75 key to the 0 key
        {0.75f, c75},
        {0.375f, dv::Color::Lerp(c25, c50, 0.5f)},
        {0, c0},
        {0.99f, dv::Color::Lerp(c75, c0, 0.96f)},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(ColorNear(Duskvane::NatureMaterialsPainter::ColorAt(keys, c.t), c.color)) << c.t;
    // A day that starts after its first key: before it, the span from the last key crosses midnight.
    const std::vector<Key> late = {{0.75f, c75}, {0.25f, c25}};
    // From 0.75 over midnight to 0.25 is half a day, and time 0 lies 0.25 into it, so the blend is
    // 0.5.
    EXPECT_TRUE(
        ColorNear(Duskvane::NatureMaterialsPainter::ColorAt(late, 0.0f), dv::Color::Lerp(c75, c25, 0.5f)));
}

} // namespace
