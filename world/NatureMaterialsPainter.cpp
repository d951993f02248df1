/*
 * Recolours a list of materials to follow the game clock. Start hooks Paint to the clock's ticks
 * and arranges the first paint, at once or when loading completes. Paint turns the hour and minute
 * into a fraction of the day, and ColorAt blends the two colour keys around it. OnDestroy removes
 * both subscriptions.
 */
#include "world/NatureMaterialsPainter.h"

#include "core/LevelLoading.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/math/Mathf.h"
#include "engine/render/Material.h"
#include "engine/render/RenderAssets.h"
#include "world/GameTimeManager.h"

namespace Duskvane {

void NatureMaterialsPainter::ColorByTimeData::Reflect(dv::TypeBuilder<ColorByTimeData, ColorByTimeData>& b) {
    b.Field("timeFactor", &ColorByTimeData::timeFactor).Field("color", &ColorByTimeData::color);
}

void NatureMaterialsPainter::MaterialColorData::Reflect(
    dv::TypeBuilder<MaterialColorData, MaterialColorData>& b) {
    b.Field("material", &MaterialColorData::material)
        .Field("colorByTimeData", &MaterialColorData::colorByTimeData);
}

void NatureMaterialsPainter::Reflect(dv::TypeBuilder<NatureMaterialsPainter>& b) {
    b.Field("materialColorDatas", &NatureMaterialsPainter::materialColorDatas)
        .Field("gameTimeManager", &NatureMaterialsPainter::gameTimeManager);
}

// An assigned clock takes precedence over the scene's instance.
GameTimeManager* NatureMaterialsPainter::Clock() const {
    return gameTimeManager ? gameTimeManager.Get() : GameTimeManager::Instance();
}

void NatureMaterialsPainter::Start() {
    GameTimeManager* clock = Clock();
    if (!clock) {
        dv::Log::Error(
            "NatureMaterialsPainter: the scene has no GameTimeManager; the nature keeps its colours");
        return;
    }
    tickToken = clock->OnGameTimeChanged.Add(this, &NatureMaterialsPainter::Paint);
    if (clock->lookWithoutLoading)
        Paint();
    else
        loadingToken = LevelLoading::OnLoadingComplete.Add(this, &NatureMaterialsPainter::Paint);
}

void NatureMaterialsPainter::OnDestroy() {
    // At the scene's end the clock may already be gone.
    GameTimeManager* clock = gameTimeManager ? gameTimeManager.Get() : dv::Managers::Find<GameTimeManager>();
    if (clock && tickToken) clock->OnGameTimeChanged.Remove(tickToken);
    if (loadingToken) LevelLoading::OnLoadingComplete.Remove(loadingToken);
}

// Needs the keys sorted from latest to earliest: the first key at or before t is then the nearest,
// and the one ahead of it in the list is the next in time. With keys at 0.75, 0.5 and 0.25, t =
// 0.6 blends from 0.5 towards 0.75 by 0.4.
dv::Color NatureMaterialsPainter::ColorAt(const std::vector<ColorByTimeData>& keys, float t) {
    // An entry without keys paints its material plain white.
    if (keys.empty()) return dv::Color::white();
    // Stays 0 when t lies before every key, making the latest key current, as if carried over from
    // the day before. With keys at 0.75, 0.5 and 0.25, t = 0.1 becomes 1.1 between 0.75 and 1.25,
    // a blend of 0.7.
    size_t k = 0;
    bool found = false;
    for (size_t i = 0; i < keys.size() && !found; ++i)
        if (keys[i].timeFactor <= t) k = i, found = true;
    const ColorByTimeData& current = keys[k];
    const ColorByTimeData& next = k == 0 ? keys.back() : keys[k - 1];
    float nextTime = next.timeFactor;
    if (nextTime < current.timeFactor) {
        // The span crosses midnight.
        nextTime += 1;
        if (current.timeFactor > t) t += 1;
    }
    const float span = nextTime - current.timeFactor;
    // A single key is its own neighbour and gives span 0; the test avoids dividing by it.
    const float f = span == 0 ? 0.0f : dv::Mathf::Clamp01((t - current.timeFactor) / span);
    return dv::Color::LerpUnclamped(current.color, next.color, f);
}

void NatureMaterialsPainter::Paint() {
    const GameTimeManager* clock = Clock();
    if (!clock) return;
    const DateTime now = clock->GameTime();
    // Seconds are dropped, so ticks within the same minute paint the same colours.
    const float t = float(now.Hour() * 60 + now.Minute()) / float(MinutesCountInDay);
    for (const MaterialColorData& data : materialColorDatas) {
        if (auto material = dv::RenderAssets::FindMaterial(data.material))
            material->SetMainColor(ColorAt(data.colorByTimeData, t));
    }
}

} // namespace Duskvane
