// Re-tinting the lightmaps for the time of day, on a set of four 1024 x 1024 lightmaps. During play
// one frame paints at most 32,769 pixels; the "pct_of_60Hz_frame" counter says what share of a 60 Hz frame
// (16.7 ms) one such step takes. On loading the whole set is painted at once.
#include "engine/core/Engine.h"
#include "engine/render/Lightmaps.h"
#include "world/LightmapBlender.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using Duskvane::LightmapBlender;

constexpr int side = 1024;
constexpr int lightmaps = 4;

/// Per cent of a 60 Hz frame, per iteration.
benchmark::Counter ShareOfFrame() {
    return benchmark::Counter(1.0 / 6000.0,
                              benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

std::shared_ptr<dv::Texture2D> BakedLightmap() {
    auto texture = std::make_shared<dv::Texture2D>(side, side);
    auto& pixels = texture->MutablePixels32();
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = dv::Color32(uint8_t(i * 7), uint8_t(i >> 3), uint8_t(i >> 11), 255);
    return texture;
}

void BM_LightmapBlendStep(benchmark::State& state) {
    const LightmapBlender::Tint tint(dv::Color(0.8f, 0.6f, 0.5f, 1));
    dv::Texture2D copy(*BakedLightmap());
    const size_t slice = LightmapBlender::maxPaintedPixelsInFrame + 1;
    size_t at = 0;
    for (auto _ : state) {
        LightmapBlender::PaintPixels(copy, tint, at, at + slice);
        at = (at + slice) % (copy.GetPixels32().size() - slice);
        benchmark::ClobberMemory();
    }
    state.counters["pct_of_60Hz_frame"] = ShareOfFrame();
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(slice));
}
BENCHMARK(BM_LightmapBlendStep)->Unit(benchmark::kMicrosecond);

void BM_LightmapPaintWholeSetAtOnce(benchmark::State& state) {
    dv::Engine engine;
    std::vector<std::shared_ptr<dv::Texture2D>> set;
    for (int i = 0; i < lightmaps; ++i)
        set.push_back(BakedLightmap());
    dv::Lightmaps::Install(set);
    auto* blender = engine.ActiveScene().CreateGameObject("Clock")->AddComponent<LightmapBlender>();
    float r = 0.5f;
    for (auto _ : state) {
        blender->PaintLightmapImmediately(dv::Color(r, 0.6f, 0.5f, 1));
        r = r > 0.9f ? 0.5f : r + 0.01f;
    }
    state.counters["pct_of_60Hz_frame"] = ShareOfFrame();
    state.SetItemsProcessed(int64_t(state.iterations()) * lightmaps * side * side);
    dv::Lightmaps::Clear();
}
BENCHMARK(BM_LightmapPaintWholeSetAtOnce)->Unit(benchmark::kMillisecond);

} // namespace
