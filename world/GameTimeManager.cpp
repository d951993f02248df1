/*
 * Keeps the game clock and paints the scene's look from it. Update advances the clock in steps,
 * tells listeners and switches the torch. Separately, a routine started after loading, or at once
 * if so set, turns the time into two key times of day and a blend between them, and applies that
 * to the sky, lightmaps, ambient light, sun and fog. The two share nothing but the clock, so a new
 * time shows in the look at the next repaint.
 */
#include "world/GameTimeManager.h"

#include "core/GameManager.h"
#include "core/LevelLoading.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/RenderSettings.h"
#include "world/LightmapBlender.h"

#include <algorithm>

namespace Duskvane {

namespace {
constexpr int secondsPerDay = 24 * 3600;
// The row is the slot given to BindSky; the columns must keep the order of its sides array.
constexpr const char* skyProperties[2][6] = {
    {"_FrontTex1", "_BackTex1", "_LeftTex1", "_RightTex1", "_UpTex1", "_DownTex1"},
    {"_FrontTex2", "_BackTex2", "_LeftTex2", "_RightTex2", "_UpTex2", "_DownTex2"},
};

// The remainder drops whole days: 90000 seconds give 3600.
int SecondsOfDay(const DateTime& time) {
    return int(time.TotalSeconds() % secondsPerDay);
}

/// The object named `name` under `root`, at any depth.
dv::GameObject* FindBelow(dv::Transform& root, std::string_view name) {
    // Goes down each branch before the next sibling and returns the first match; the root's own
    // name is not tested.
    for (dv::Transform* child : root.Children()) {
        if (child->GetGameObject().Name() == name) return &child->GetGameObject();
        if (dv::GameObject* found = FindBelow(*child, name)) return found;
    }
    return nullptr;
}
} // namespace

void GameTimeManager::SkyboxTextures::Reflect(dv::TypeBuilder<SkyboxTextures, SkyboxTextures>& b) {
    b.Field("Front", &SkyboxTextures::Front)
        .Field("Back", &SkyboxTextures::Back)
        .Field("Left", &SkyboxTextures::Left)
        .Field("Right", &SkyboxTextures::Right)
        .Field("Up", &SkyboxTextures::Up)
        .Field("Down", &SkyboxTextures::Down);
}

void GameTimeManager::Reflect(dv::TypeBuilder<GameTimeManager>& b) {
    b.Field("isEnabledVisual", &GameTimeManager::isEnabledVisual)
        .Field("intervalBetweenChangeAppearance", &GameTimeManager::intervalBetweenChangeAppearance)
        .Field("skyboxMat", &GameTimeManager::skyboxMat)
        .Field("fogPlaneMaterial", &GameTimeManager::fogPlaneMaterial)
        .Field("playerTorch", &GameTimeManager::playerTorch)
        .Field("daySkybox", &GameTimeManager::daySkybox)
        .Field("morningSkybox", &GameTimeManager::morningSkybox)
        .Field("eveningSkybox", &GameTimeManager::eveningSkybox)
        .Field("nightSkybox", &GameTimeManager::nightSkybox)
        .Field("morningLightmap", &GameTimeManager::morningLightmap)
        .Field("dayLightmap", &GameTimeManager::dayLightmap)
        .Field("eveningLightmap", &GameTimeManager::eveningLightmap)
        .Field("nightLightmap", &GameTimeManager::nightLightmap)
        .Field("morningFog", &GameTimeManager::morningFog)
        .Field("dayFog", &GameTimeManager::dayFog)
        .Field("eveningFog", &GameTimeManager::eveningFog)
        .Field("nightFog", &GameTimeManager::nightFog)
        .Field("startTime", &GameTimeManager::startTime)
        .Field("lookWithoutLoading", &GameTimeManager::lookWithoutLoading)
        .Field("dimSunByTint", &GameTimeManager::dimSunByTint);
}

void GameTimeManager::Awake() {
    if (!startTime.empty()) {
        if (auto parsed = DateTime::ParseExact(startTime))
            gameTime = *parsed;
        else
            dv::Log::Error("GameTimeManager: startTime '", startTime,
                           "' is not MM/dd/yyyy HH:mm:ss; the clock starts at its default");
    }
    // The materials are looked up here because OnEnable, which follows Awake, already reads the
    // fog plane's alpha.
    if (!skyboxMat.empty()) sky = dv::RenderAssets::FindMaterial(skyboxMat);
    if (!fogPlaneMaterial.empty()) fogPlane = dv::RenderAssets::FindMaterial(fogPlaneMaterial);
}

void GameTimeManager::OnEnable() {
    // BlendColors replaces the plane's whole colour, so its own transparency is kept here to be
    // written back.
    if (fogPlane) fogPlaneAlpha = fogPlane->GetMainColor().a;
    // Forgetting the cached key times makes the next BlendColors read the scene's colours again.
    firstTime.reset();
    secondTime.reset();
}

void GameTimeManager::Start() {
    if (!isEnabledVisual) return;
    if (lookWithoutLoading)
        StartLook();
    else
        loadingToken = LevelLoading::OnLoadingComplete.Add(this, &GameTimeManager::StartLook);
}

void GameTimeManager::OnDestroy() {
    // The event must not go on calling a destroyed object; the token is unset if Start never
    // subscribed.
    if (loadingToken) LevelLoading::OnLoadingComplete.Remove(loadingToken);
}

// Listeners hear of the jump at once, but the sky and light are not repainted here.
void GameTimeManager::SetGameTime(DateTime value) {
    gameTime = value;
    OnGameTimeChanged.Invoke();
}

// The timer fills up first and the clock moves on the frame after. With a speed of 1 and frames of
// 0.25 seconds, four frames fill it and the fifth adds `step` seconds to the game time.
void GameTimeManager::Update() {
    if (timer < speed) {
        timer += dv::Time::DeltaTime();
        return;
    }
    timer = 0; // the excess is dropped
    gameTime = gameTime.AddSeconds(step);
    OnGameTimeChanged.Invoke();
    if (dv::GameObject* torch = Torch()) torch->SetActive(TorchLit(SecondsOfDay(gameTime)));
}

// A torch set in the scene data or found earlier is used as it is. Otherwise the search runs again
// on each call, so a player rig that appears late is still found; until then the result is null.
dv::GameObject* GameTimeManager::Torch() {
    if (!playerTorch) {
        // The torch lives on the player rig, a template of its own, next to the game manager.
        if (GameManager* manager = GameManager::Instance())
            if (dv::Transform* root = manager->GetTransform().Parent())
                playerTorch = FindBelow(*root, "Torch");
    }
    return playerTorch.Get();
}

// Both ends count as inside. An end before the start means the interval runs over midnight: from
// 72000 (20:00) to 21600 (06:00), 79200 passes the first test and 3600 the second, while 43200
// fails both.
bool GameTimeManager::TimeInInterval(int now, int first, int second) {
    if (second < first) return now >= first || now <= second;
    return now >= first && now <= second;
}

bool GameTimeManager::TorchLit(int secondsOfDay) {
    return TimeInInterval(secondsOfDay, HoursStartTorch * 3600, HoursEndTorch * 3600);
}

// Four steady stretches have a blend of 0, and the gaps between them fade from one key time to the
// next. The steady ones are tested first, and since intervals include their ends, a shared
// boundary belongs to them. The last return needs no test: only the gap from evening to night is
// left.
GameTimeManager::Look GameTimeManager::LookAt(int now) const {
    using T = TypeTimeOfDay;
    // The share of the gap that has passed, also over midnight. From 82800 to 18000 the end
    // becomes 104400; at 3600 the time becomes 90000, which gives 7200 / 21600, a third.
    auto between = [now](int start, int end) {
        if (end < start) end += secondsPerDay;
        int t = now;
        if (t < start) t += secondsPerDay;
        return float(t - start) / float(end - start);
    };
    if (TimeInInterval(now, morningMin, morningMax)) return {T::Morning, T::Day, T::Morning, T::Day, 0};
    if (TimeInInterval(now, dayMin, dayMax)) return {T::Day, T::Evening, T::Day, T::Evening, 0};
    if (TimeInInterval(now, eveningMin, eveningMax)) return {T::Evening, T::Day, T::Evening, T::Night, 0};
    if (TimeInInterval(now, nightMin, nightMax)) return {T::Night, T::Morning, T::Night, T::Morning, 0};
    if (TimeInInterval(now, nightMax, morningMin))
        return {T::Night, T::Morning, T::Night, T::Morning, between(nightMax, morningMin)};
    if (TimeInInterval(now, morningMax, dayMin))
        return {T::Morning, T::Day, T::Morning, T::Day, between(morningMax, dayMin)};
    if (TimeInInterval(now, dayMax, eveningMin))
        return {T::Day, T::Evening, T::Day, T::Evening, between(dayMax, eveningMin)};
    return {T::Evening, T::Night, T::Evening, T::Night, between(eveningMax, nightMin)};
}

const GameTimeManager::SkyboxTextures& GameTimeManager::Sky(TypeTimeOfDay time) const {
    switch (time) {
    case TypeTimeOfDay::Morning:
        return morningSkybox;
    case TypeTimeOfDay::Day:
        return daySkybox;
    case TypeTimeOfDay::Evening:
        return eveningSkybox;
    case TypeTimeOfDay::Night:
        break;
    }
    // Night is returned after the switch so that each path yields a set.
    return nightSkybox;
}

void GameTimeManager::KeyColors(TypeTimeOfDay time, dv::Color& lightmap, dv::Color& fog) const {
    switch (time) {
    case TypeTimeOfDay::Morning:
        lightmap = morningLightmap, fog = morningFog;
        return;
    case TypeTimeOfDay::Day:
        lightmap = dayLightmap, fog = dayFog;
        return;
    case TypeTimeOfDay::Evening:
        lightmap = eveningLightmap, fog = eveningFog;
        return;
    case TypeTimeOfDay::Night:
        lightmap = nightLightmap, fog = nightFog;
        return;
    }
}

// Does nothing if the slot already holds an equal set, which spares six texture lookups on most
// repaints. It uses `sky` unchecked, so the caller must have tested it.
void GameTimeManager::BindSky(const SkyboxTextures& set, int slot) {
    std::optional<SkyboxTextures>& bound = slot == 0 ? firstTemp : secondTemp;
    if (bound == set) return;
    bound = set;
    const dv::TextureRef* sides[6] = {&set.Front, &set.Back, &set.Left, &set.Right, &set.Up, &set.Down};
    for (int i = 0; i < 6; ++i)
        sky->SetTexture(skyProperties[slot][i],
                        sides[i]->Empty() ? nullptr : dv::RenderAssets::FindTexture(sides[i]->Path()));
}

// Applies the look for the current clock time. Without a sky material the colours are still
// blended.
void GameTimeManager::SetSkyboxAndColorByCurrentTimeOfDay(bool lightmapImmediately) {
    if (!isEnabledVisual) return;
    const Look look = LookAt(SecondsOfDay(gameTime));
    if (sky) {
        BindSky(Sky(look.firstSky), 0);
        BindSky(Sky(look.secondSky), 1);
        sky->SetFloat("_Blend", look.blend);
    }
    BlendColors(look.firstColors, look.secondColors, look.blend, lightmapImmediately);
}

void GameTimeManager::BlendColors(TypeTimeOfDay first, TypeTimeOfDay second, float blend,
                                  bool lightmapImmediately) {
    // The key colours are copied only when the key time changes, so scene colours edited in
    // between are not picked up until then or until the object is enabled again.
    if (firstTime != first) {
        KeyColors(first, firstAmbColor, firstFogColor);
        firstTime = first;
    }
    if (secondTime != second) {
        KeyColors(second, secondAmbColor, secondFogColor);
        secondTime = second;
    }
    const float t = dv::Mathf::Clamp01(blend);
    const dv::Color tint = dv::Color::LerpUnclamped(firstAmbColor, secondAmbColor, t);
    if (LightmapBlender* blender =
            dv::Managers::Find<LightmapBlender>()) { // a scene without lightmaps needs none
        if (lightmapImmediately)
            blender->PaintLightmapImmediately(tint);
        else
            blender->PaintLightmapAsync(tint);
    }
    dv::RenderSettings::SetAmbientLight(tint);
    if (dimSunByTint) {
        // The intensity is read once, before the first dimming, and later repaints scale that
        // value; scaling the light's current one would darken it further each time. A tint of
        // (0.5, 0.4, 0.3) takes a sun of 1.2 to 1.2 * 0.5 = 0.6.
        if (!sun) {
            sun = dv::Light::Sun();
            if (sun) sunIntensity = sun->intensity;
        }
        if (dv::Light* light = sun.Get())
            light->intensity = sunIntensity * std::max({tint.r, tint.g, tint.b});
    }
    const dv::Color fog = dv::Color::LerpUnclamped(firstFogColor, secondFogColor, t);
    dv::RenderSettings::SetFogColor(fog);
    if (fogPlane) fogPlane->SetMainColor(dv::Color(fog.r, fog.g, fog.b, fogPlaneAlpha));
}

void GameTimeManager::StartLook() {
    // Loading may complete more than once; a single repaint loop is kept.
    StopRoutine(lookRoutine);
    lookRoutine = StartRoutine(ChangeAppearance());
}

// The first paint sets the lightmaps at once, so the scene does not start in the wrong light;
// later ones use the asynchronous way. The pause is in real seconds, so it does not depend on the
// speed of game time.
dv::Routine GameTimeManager::ChangeAppearance() {
    co_await dv::WaitForEndOfFrame();
    SetSkyboxAndColorByCurrentTimeOfDay(true);
    while (true) {
        co_await dv::WaitForSecondsRealtime(intervalBetweenChangeAppearance);
        SetSkyboxAndColorByCurrentTimeOfDay(false);
    }
}

} // namespace Duskvane
