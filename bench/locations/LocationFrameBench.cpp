// Each location drawn at 1280 x 720 on the machine's OpenGL (Mesa's software renderer under Xvfb
// here) at each quality level, from where a location without a save puts the player: frames a
// second, draw calls, and the engine's own work in a frame (the same frame with nothing drawn).
// Goals: 30 fps or more at Middle, the engine's own work under 2 ms. processCpuMs is the CPU time
// of all the process's threads per frame.
#include "bench/BenchWindow.h"
#include "core/GameSettings.h"
#include "core/GraphicsQualityManager.h"
#include "engine/core/Engine.h"
#include "engine/frontend/DesktopFrontEnd.h"
#include "engine/frontend/SceneRenderer.h"
#include "engine/platform/Paths.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Screen.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

double ProcessCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

void DrawLocation(benchmark::State& state, const char* scene) {
    const fs::path dir = fs::temp_directory_path() / ("duskvane-frame-bench-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    dv::Paths::SetDataDirOverride(dir);
    dv::Paths::SetConfigDirOverride(dir);
    const auto level = Duskvane::TypeQualityLevel(state.range(0));
    Duskvane::GameSettings::SetQualityLevel(level);
    dv::DesktopFrontEnd frontEnd;
    if (!DuskvaneBench::OpenBenchWindow(state, frontEnd)) return;
    dv::Engine engine;
    if (!dv::SceneManager::LoadScene(scene)) {
        state.SkipWithError("the location did not load");
        return;
    }
    // the engine's own work: the frames without the front end
    for (int i = 0; i < 10; ++i)
        engine.Step(1.0 / 60);
    const auto start = std::chrono::steady_clock::now();
    constexpr int engineFrames = 120;
    for (int i = 0; i < engineFrames; ++i)
        engine.Step(1.0 / 60);
    const double engineMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() /
        engineFrames;

    frontEnd.Attach(engine);
    // The window came after the location, which had already chosen its share of the window for
    // this level: choose again, as a game started in a window does, so it renders at that size.
    if (auto* quality = dv::Managers::Find<Duskvane::GraphicsQualityManager>()) quality->UpdateQualityLevel();
    for (int i = 0; i < 3; ++i)
        engine.Step(1.0 / 60); // shaders compiled, meshes uploaded
    int64_t frames = 0;
    const double cpuStart = ProcessCpuMs();
    for (auto _ : state) {
        engine.Step(1.0 / 60);
        ++frames;
    }
    // The work of every thread, the renderer's included: on a shared machine the frame rate says
    // more about the neighbours than about the frame, this does not.
    state.counters["processCpuMs"] = (ProcessCpuMs() - cpuStart) / double(std::max<int64_t>(frames, 1));
    const auto& stats = frontEnd.Scene3D().LastStats();
    state.counters["fps"] = benchmark::Counter(double(frames), benchmark::Counter::kIsRate);
    state.counters["drawCalls"] = double(stats.drawCalls);
    state.counters["triangles"] = double(stats.triangles);
    state.counters["engineMs"] = engineMs;
    state.counters["pixels"] = double(dv::Screen::Width()) * double(dv::Screen::Height());
    state.SetLabel(std::string(scene) + " " + std::string(dv::EnumName(level)) + " " +
                   frontEnd.RendererName());
    frontEnd.Detach();
    dv::Paths::SetDataDirOverride({});
    dv::Paths::SetConfigDirOverride({});
    fs::remove_all(dir);
}

#define DV_LOCATION(name)                                                                                    \
    BENCHMARK_CAPTURE(DrawLocation, name, #name)                                                             \
        ->Arg(0)                                                                                             \
        ->Arg(1)                                                                                             \
        ->Arg(2)                                                                                             \
        ->Unit(benchmark::kMillisecond)                                                                      \
        ->MinTime(2.0)                                                                                       \
        ->UseRealTime()
DV_LOCATION(l1_vilage);
DV_LOCATION(l2_forest);
DV_LOCATION(l3_swamp);
DV_LOCATION(l4_sawmill);
DV_LOCATION(l5_cave);

} // namespace
