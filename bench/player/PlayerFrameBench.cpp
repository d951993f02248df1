// The player's work in one frame on the test ground: the movement (walking forward while running,
// the ground below, gravity and the look), the run meter and the clock, each called as the frame
// loop calls them. The "pct_of_60Hz_frame" counter says what share of a 60 Hz frame (16.7 ms) it takes.
#include "core/GameLayers.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/CharacterController.h"
#include "engine/scene/SceneManager.h"
#include "player/MoveControl.h"
#include "player/PlayerStats.h"
#include "player/StaminaParameter.h"
#include "world/GameTimeManager.h"

#include <benchmark/benchmark.h>

namespace {

void BM_PlayerFrame(benchmark::State& state) {
    dv::Engine engine;
    if (!dv::SceneManager::LoadScene("PlayerTest")) {
        state.SkipWithError("no PlayerTest scene");
        return;
    }
    for (int i = 0; i < 30; ++i)
        engine.Step(1.0 / 60);
    auto* move = Duskvane::MoveControl::Instance();
    auto* stamina = Duskvane::PlayerStats::Instance()->StaminaParameter();
    auto* clock = Duskvane::GameTimeManager::Instance();
    dv::InputSystem& input = dv::InputSystem::Of(engine);
    input.InjectKey(dv::KeyCode::W, true);
    input.InjectKey(dv::KeyCode::LeftShift, true);
    engine.Step(1.0 / 60);
    dv::Transform& body = move->movedCharacterController->GetTransform();
    const dv::Vector3 start = body.Position();
    int frames = 0;
    for (auto _ : state) {
        move->Update();
        stamina->Update();
        clock->Update();
        // Back to the start every so often, so the walk never leaves the ground.
        if (++frames % 240 == 0) body.SetPosition(start);
        stamina->SetRunDurationLeftWithoutNotify(5);
    }
    state.counters["pct_of_60Hz_frame"] = benchmark::Counter(
        1.0 / 6000.0, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PlayerFrame)->Unit(benchmark::kMicrosecond);

} // namespace
