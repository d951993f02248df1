// Animating and skinning 60 figures (people in every outfit and beasts) for one frame: the animators
// advance, blends run as states change every half second, bones take their poses and every figure's
// skin matrices are made as the front end makes them before a draw. Against the frame of an empty
// scene; "of60fps" is the share of a 60 fps frame the figures take.
#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/scene/Templates.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

namespace {

constexpr int kFigures = 60;
constexpr double kFrame = 1.0 / 60;
const char* kKinds[] = {"Figures/Guard",    "Figures/Soldier",       "Figures/Raider",     "Figures/Trader",
                        "Figures/Villager", "Figures/VillagerWoman", "Figures/Commandant", "Figures/Wolf",
                        "Figures/Dog",      "Figures/ForestMonster"};
const char* kStates[] = {"Run", "Stay", "BeforeAttack", "Walk"};

struct Crowd {
    dv::Engine engine;
    std::vector<dv::GameObject*> figures;
    std::vector<dv::Matrix4x4> skin;
    int frame = 0;

    explicit Crowd(int count) {
        for (int i = 0; i < count; ++i) {
            dv::GameObject* go = dv::Templates::Instantiate(
                kKinds[i % 10], {float(i % 10) * 2, 0, float(i / 10) * 2}, dv::Quaternion::identity());
            if (go) figures.push_back(go);
        }
        engine.Step(kFrame);
    }
    void Frame() {
        if (frame++ % 30 == 0)
            for (size_t i = 0; i < figures.size(); ++i)
                figures[i]->GetComponent<dv::Animator>()->Play(kStates[(size_t(frame / 30) + i) % 4]);
        engine.Step(kFrame);
        for (dv::GameObject* go : figures)
            go->GetComponent<dv::SkinnedMeshRenderer>()->ComputeSkinMatrices(skin);
        benchmark::DoNotOptimize(skin.data());
    }
};

void BM_EmptySceneFrame(benchmark::State& state) {
    Crowd crowd(0);
    for (auto _ : state)
        crowd.Frame();
}
BENCHMARK(BM_EmptySceneFrame);

void BM_SixtyFiguresAnimatedAndSkinned(benchmark::State& state) {
    Crowd crowd(kFigures);
    if (crowd.figures.size() != size_t(kFigures)) {
        state.SkipWithError("the figure templates did not load");
        return;
    }
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        crowd.Frame();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    state.counters["of60fps"] = benchmark::Counter(seconds / double(state.iterations()) / kFrame);
}
BENCHMARK(BM_SixtyFiguresAnimatedAndSkinned);

} // namespace
