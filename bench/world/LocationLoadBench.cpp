// Loading a location as travel does: the scene built, its navigation read from a warm cache and a
// new-game save restored into it. Goal: under 300 ms a location.
#include "engine/core/Engine.h"
#include "engine/navigation/NavMeshCache.h"
#include "engine/navigation/NavigationWorld.h"
#include "engine/platform/Paths.h"
#include "engine/scene/SceneManager.h"
#include "persistence/LoadGameManager.h"
#include "persistence/SaveFiles.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Runs one travel-style load over and over for a named scene, inside a throwaway data folder whose
// name carries the process id so that parallel runs do not share files. The folder and its
// override are set up first, then the save is written and the engine made. One load runs before
// the timed loop and the rest inside it. The counters describe the last load, and the cleanup
// falls outside the timing.
void LoadLocation(benchmark::State& state, const char* scene) {
    const fs::path dir =
        fs::temp_directory_path() / ("duskvane-location-bench-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    dv::Paths::SetDataDirOverride(dir);
    const std::string save = Duskvane::SaveFiles::WriteNewGame().string();
    dv::Engine engine;
    auto load = [&] {
        // The order matters: navigation is built for the scene just loaded, and the load manager
        // is looked up afterwards, when that scene can supply it. A failed scene load ends the
        // attempt at once.
        if (!dv::SceneManager::LoadScene(scene)) return false;
        dv::NavigationWorld::Of(engine).EnsureMesh();
        auto* loader = Duskvane::LoadGameManager::Instance();
        return loader && loader->LoadGameParams(save, nullptr);
    };
    if (!load()) state.SkipWithError("the location did not load"); // warms the navigation cache
    for (auto _ : state)
        if (!load()) state.SkipWithError("the location did not load");
    state.counters["navFromCache"] = dv::NavigationWorld::Of(engine).LastBuild().fromCache ? 1 : 0;
    state.counters["objects"] = double(engine.ActiveScene().ObjectCount());
    // The override is lifted before the folder goes, so later path lookups do not point into a
    // deleted directory.
    dv::Paths::SetDataDirOverride({});
    fs::remove_all(dir);
}

// UseRealTime reports wall-clock time, so waiting on the disk counts as well as processor time.
BENCHMARK_CAPTURE(LoadLocation, l1_vilage, "l1_vilage")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(LoadLocation, l2_forest, "l2_forest")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(LoadLocation, l3_swamp, "l3_swamp")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(LoadLocation, l4_sawmill, "l4_sawmill")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(LoadLocation, l5_cave, "l5_cave")->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
