// Frames per second of the front end's test scene at 1280 x 720, as drawn by whatever OpenGL the
// machine has (Mesa's software renderer under Xvfb or SDL's off-screen driver on a server): the
// scene as it is, and scaled up to 2,000 lit objects. The renderer's name is the label.
#include "bench/BenchWindow.h"
#include "engine/frontend/DesktopFrontEnd.h"
#include "engine/frontend/RenderTestScene.h"
#include "engine/frontend/SceneRenderer.h"
#include "engine/ui/Screen.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

void DrawTestScene(benchmark::State& state) {
    dv::DesktopFrontEnd frontEnd;
    if (!DuskvaneBench::OpenBenchWindow(state, frontEnd)) return;
    dv::Engine engine;
    dv::RenderTestSceneDef scene;
    scene.extraObjects = int(state.range(0));
    engine.ReplaceScene(dv::RenderTestScene::Build(scene));
    frontEnd.Attach(engine);
    for (int i = 0; i < 3; ++i)
        engine.Step(1.0 / 60); // shaders compiled, meshes uploaded

    int64_t frames = 0;
    for (auto _ : state) {
        engine.Step(1.0 / 60); // one frame: the game's steps, then the 3D view and the interface drawn
        ++frames;
    }
    const auto& stats = frontEnd.Scene3D().LastStats();
    state.counters["fps"] = benchmark::Counter(double(frames), benchmark::Counter::kIsRate);
    state.counters["objects"] = double(stats.renderers);
    state.counters["drawCalls"] = double(stats.drawCalls);
    state.SetLabel(frontEnd.RendererName() + " " + std::to_string(dv::Screen::Width()) + "x" +
                   std::to_string(dv::Screen::Height()));
    frontEnd.Detach();
}

BENCHMARK(DrawTestScene)->Arg(0)->Arg(2000)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();

} // namespace
