// Frame dispatch and routine resumption against plain-C++ floors measured on the same work.
#include "engine/core/Engine.h"

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

constexpr int kCount = 10000;

class Ticker : public dv::Component {
public:
    void Update() override { ++ticks; }
    int ticks = 0;
};

class Waiter : public dv::Component {
public:
    dv::Routine Loop() {
        while (true) {
            co_await dv::WaitNextFrame();
            ++ticks;
        }
    }
    int ticks = 0;
    std::function<void()> callback;
};

// One engine frame with 10,000 updating components (Update list dispatch plus the frame's fixed cost).
void BM_FrameDispatch10k(benchmark::State& state) {
    dv::Engine engine;
    for (int i = 0; i < kCount; ++i)
        engine.ActiveScene().CreateGameObject("t")->AddComponent<Ticker>();
    engine.Step(0.016);
    dv::Time::SetFixedDeltaTime(1000); // no fixed steps in the measurement
    for (auto _ : state)
        engine.Step(0.016);
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_FrameDispatch10k);

// Floor: a plain loop of virtual Update calls over the same components.
void BM_FrameDispatch10k_Baseline(benchmark::State& state) {
    dv::Engine engine;
    std::vector<dv::Component*> items;
    for (int i = 0; i < kCount; ++i)
        items.push_back(engine.ActiveScene().CreateGameObject("t")->AddComponent<Ticker>());
    for (auto _ : state) {
        for (dv::Component* c : items)
            c->Update();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_FrameDispatch10k_Baseline);

// Resuming 10,000 routines that wait one frame each (the routine step of the frame).
void BM_RoutineResume10k(benchmark::State& state) {
    dv::Engine engine;
    for (int i = 0; i < kCount; ++i) {
        auto* w = engine.ActiveScene().CreateGameObject("w")->AddComponent<Waiter>();
        w->StartRoutine(w->Loop());
    }
    dv::Time::SetFixedDeltaTime(1000);
    engine.Step(0.016);
    for (auto _ : state)
        engine.Step(0.016); // Waiter has no Update: the frame is the routine step
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_RoutineResume10k);

// Floor: the callback design routines replace: one std::function per waiting component, held by
// the same components and called once a frame.
void BM_RoutineResume10k_Baseline(benchmark::State& state) {
    dv::Engine engine;
    std::vector<Waiter*> waiters;
    for (int i = 0; i < kCount; ++i) {
        auto* w = engine.ActiveScene().CreateGameObject("w")->AddComponent<Waiter>();
        w->callback = [w] { ++w->ticks; };
        waiters.push_back(w);
    }
    for (auto _ : state) {
        for (Waiter* w : waiters)
            w->callback();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_RoutineResume10k_Baseline);

} // namespace
