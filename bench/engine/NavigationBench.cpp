// Navigation at the scale of the forest: a 500 x 500 height field, its bake with and without the
// cache, and 50 agents crossing it. One iteration of the agent benchmark is one frame.
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/math/Random.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshCache.h"
#include "engine/navigation/NavigationWorld.h"
#include "engine/physics/TerrainCollider.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <vector>

namespace {

constexpr float kSize = 500;
constexpr int kResolution = 257;
constexpr int kAgents = 50;

/// A private cache directory for the run, removed afterwards.
struct ScratchCache {
    ScratchCache() {
        std::string pattern = (std::filesystem::temp_directory_path() / "dv-navbench-XXXXXX").string();
        if (mkdtemp(pattern.data())) path = pattern;
        dv::NavMesh::SetCacheDirectory(path);
    }
    ~ScratchCache() {
        dv::NavMesh::SetCacheDirectory({});
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::filesystem::path path;
};

/// Rolling hills up to 12 units high, gentle enough to walk everywhere.
void BuildTerrain(dv::Engine& engine) {
    auto* terrain = engine.ActiveScene().CreateGameObject("terrain")->AddComponent<dv::TerrainCollider>();
    terrain->GetTransform().SetPosition({-kSize / 2, 0, -kSize / 2});
    terrain->resolution = kResolution;
    terrain->size = {kSize, 12, kSize};
    terrain->heights.resize(size_t(kResolution) * kResolution);
    for (int z = 0; z < kResolution; ++z)
        for (int x = 0; x < kResolution; ++x)
            terrain->heights[size_t(z) * kResolution + x] =
                0.5f + 0.25f * std::sin(float(x) * 0.07f) +
                0.25f * std::cos(float(z) * 0.05f + float(x) * 0.02f);
}

// Scene-load bake of the height field from scratch: gathering triangles, Recast, writing the cache.
void BM_NavMeshBake_Terrain500_Uncached(benchmark::State& state) {
    ScratchCache cache;
    dv::Engine engine;
    BuildTerrain(engine);
    size_t polygons = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::error_code ec;
        std::filesystem::remove_all(cache.path, ec);
        dv::NavMesh::Rebuild();
        state.ResumeTiming();
        if (!dv::NavMesh::Build() || dv::NavMesh::LastBuild().fromCache) state.SkipWithError("did not bake");
        polygons = dv::NavMesh::LastBuild().polygons;
    }
    state.counters["polygons"] = double(polygons);
}
BENCHMARK(BM_NavMeshBake_Terrain500_Uncached)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same scene loaded again: gathering and hashing the triangles, then reading the cache.
void BM_NavMeshBake_Terrain500_Cached(benchmark::State& state) {
    ScratchCache cache;
    dv::Engine engine;
    BuildTerrain(engine);
    dv::NavMesh::Build();
    for (auto _ : state) {
        state.PauseTiming();
        dv::NavMesh::Rebuild();
        state.ResumeTiming();
        if (!dv::NavMesh::Build() || !dv::NavMesh::LastBuild().fromCache) state.SkipWithError("cache missed");
    }
}
BENCHMARK(BM_NavMeshBake_Terrain500_Cached)->Unit(benchmark::kMillisecond)->Iterations(10);

// 50 agents walking between random far points across the height field, each picking a new goal on
// arrival; 1,000 frames of 20 ms, reported per frame.
void BM_Agents50_Terrain500_PerFrame(benchmark::State& state) {
    ScratchCache cache;
    dv::Engine engine;
    BuildTerrain(engine);
    dv::NavMesh::Build();
    dv::Random random(3);
    auto farPoint = [&] {
        dv::NavMeshHit hit;
        dv::NavMesh::SamplePosition({random.Range(-240, 240), 20, random.Range(-240, 240)}, hit);
        return hit.position;
    };
    std::vector<dv::NavMeshAgent*> agents;
    for (int i = 0; i < kAgents; ++i) {
        dv::GameObject* go = engine.ActiveScene().CreateGameObject("agent");
        go->GetTransform().SetPosition(farPoint());
        agents.push_back(go->AddComponent<dv::NavMeshAgent>());
    }
    engine.Step(0.02);
    for (auto* a : agents)
        a->SetDestination(farPoint());
    int arrivals = 0;
    for (auto _ : state) {
        engine.Step(0.02);
        for (auto* a : agents)
            if (!a->PathPending() && a->RemainingDistance() <= a->stoppingDistance + 0.1f) {
                ++arrivals;
                a->SetDestination(farPoint());
            }
    }
    state.counters["arrivals"] = arrivals;
}
BENCHMARK(BM_Agents50_Terrain500_PerFrame)->Unit(benchmark::kMicrosecond)->Iterations(1000);

} // namespace
