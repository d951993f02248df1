// What the heads-up display costs a frame in a location with 30 characters: the whole frame with the
// display (its layout, the interaction ray, the automatic aim's searches and turning) against the
// same frame without it, and the display's own work alone with its labels changing every frame.
// A frame's budget is 16.7 ms at 60 frames a second.
#include "characters/NPCSpawner.h"
#include "core/DateTime.h"
#include "core/GameLayers.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/math/Random.h"
#include "engine/navigation/NavMesh.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/Templates.h"
#include "engine/ui/Canvas.h"
#include "items/Item.h"
#include "player/PlayerStats.h"
#include "player/StaminaParameter.h"
#include "ui/GameUIManager.h"
#include "ui/RayCastManager.h"
#include "world/GameTimeManager.h"
#include "world/StepsSfxBySurfacesManager.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <string>

namespace {

constexpr int kCharacters = 30;
const char* const kKinds[] = {"npc_people_trader", "npc_people_enemy_cave_1", "WolfInForest",
                              "npc_monster_dog_agro", "npc_people_swamp_enemy_sawmill_1"};

/// A location as the shipped templates build one: the managers, the player's rig, the display when
/// asked for, a floor, an item in front of the player and 30 characters around.
class Location {
public:
    explicit Location(bool withDisplay) {
        dv::Log::SetMinLevel(dv::LogLevel::Error);
        cache = std::filesystem::temp_directory_path() / "duskvane_bench_hud_navcache";
        dv::NavMesh::SetCacheDirectory(cache);
        dv::Random::Global().InitState(5);
        dv::Scene& scene = engine.ActiveScene();
        dv::GameObject* floor = scene.CreateGameObject("Floor");
        floor->GetTransform().SetPosition({0, -0.5f, 0});
        floor->AddComponent<dv::BoxCollider>()->size = {120, 1, 120};
        dv::Templates::Instantiate("Game/LocationManagers");
        dv::GameObject* stats = scene.CreateGameObject("PlayerManagers");
        stats->SetActive(false);
        stats->AddComponent<Duskvane::PlayerStats>()->staminaParameter =
            stats->AddComponent<Duskvane::Player::StaminaParameter>();
        stats->AddComponent<Duskvane::GameTimeManager>();
        stats->AddComponent<Duskvane::Level::StepsSfxBySurfacesManager>();
        stats->SetActive(true);
        dv::Templates::Instantiate("Player/PlayerRig", {0, 0.95f, 0}, dv::Quaternion::identity());
        if (withDisplay) dv::Templates::Instantiate("UI/HUD");
        dv::GameObject* item =
            dv::Templates::Instantiate("Items/bangage", {0, 1.55f, 1.8f}, dv::Quaternion::identity());
        item->SetLayer(Duskvane::GameLayers::Items);
        item->AddComponent<dv::BoxCollider>()->size = {0.4f, 0.4f, 0.4f};
        dv::NavMesh::Build();
        auto* spawner = Duskvane::NPCSpawner::Instance();
        for (int i = 0; i < kCharacters; ++i) {
            const float angle = float(i) * 6.283f / kCharacters;
            const float radius = 6 + float(i % 5) * 6;
            spawner->SpawnSingleCharacter(
                kKinds[i % 5], {radius * std::cos(angle), 0, radius * std::sin(angle)}, {}, nullptr, {},
                nullptr, {}, dv::Quaternion::identity(), 0, nullptr, -1, std::nullopt, 0, -1);
        }
        for (int i = 0; i < 60; ++i)
            Step(); // past the first searches, paths and layouts
    }
    ~Location() {
        dv::NavMesh::SetCacheDirectory({});
        dv::Log::SetMinLevel(dv::LogLevel::Info);
    }
    void Step() {
        engine.Step(1.0 / 60);
        if (auto* stats = Duskvane::PlayerStats::Instance()) stats->health = Duskvane::PlayerStats::maxHealth;
    }

    std::filesystem::path cache;
    dv::Engine engine;
};

void BM_LocationFrameWith30CharactersAndTheDisplay(benchmark::State& state) {
    Location location(true);
    for (auto _ : state)
        location.Step();
}
BENCHMARK(BM_LocationFrameWith30CharactersAndTheDisplay)->Iterations(600)->Unit(benchmark::kMicrosecond);

// The same frame without the display: the difference to the one above is what the display costs.
void BM_LocationFrameWith30CharactersWithoutTheDisplay(benchmark::State& state) {
    Location location(false);
    for (auto _ : state)
        location.Step();
}
BENCHMARK(BM_LocationFrameWith30CharactersWithoutTheDisplay)->Iterations(600)->Unit(benchmark::kMicrosecond);

// The display's own work at its worst: the clock and the experience message change every frame, so
// the display lays itself out again, the interaction ray offers the item, and the aim searches.
void BM_DisplayWorkWithChangingLabels(benchmark::State& state) {
    Location location(true);
    auto* ui = Duskvane::GameUIManager::Instance();
    auto* ray = Duskvane::RayCastManager::Instance();
    Duskvane::DateTime time = *Duskvane::DateTime::FromParts(2024, 5, 1, 6, 0, 0);
    int award = 0;
    for (auto _ : state) {
        time = time.AddSeconds(59);
        ui->ShowGameTime(time);
        ui->ShowAddedScoresMessage(++award, 0);
        ray->Update();
        dv::Canvas::ForceUpdateCanvases();
    }
}
BENCHMARK(BM_DisplayWorkWithChangingLabels)->Iterations(600)->Unit(benchmark::kMicrosecond);

} // namespace
