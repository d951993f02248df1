// What the fighting characters cost: a frame with 60 of them near the player (AI, navigation,
// physics and animation) against the same scene's frame without them, and spawning 60 from their
// templates against reading those templates from their files. Each pair runs in one run, so the
// ratio is read off the same machine state.
#include "bench/TemplateReading.h"
#include "characters/NPCSpawner.h"
#include "characters/SafeZonesManager.h"
#include "core/GameManager.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/math/Random.h"
#include "engine/navigation/NavMesh.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/Templates.h"
#include "player/PlayerStats.h"
#include "story/StoryManager.h"
#include "world/GameTimeManager.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

namespace {

constexpr int kCharacters = 60;
const char* const kKinds[] = {"npc_monster_dog_agro", "npc_people_enemy_cave_1", "WolfInForest",
                              "npc_people_swamp_enemy_sawmill_1"};

/// A 100 x 100 floor with its baked mesh, the player's root in the middle, and the managers the
/// characters talk to.
class Arena {
public:
    Arena() {
        dv::Log::SetMinLevel(dv::LogLevel::Error);
        cache = std::filesystem::temp_directory_path() / "duskvane_bench_navcache";
        dv::NavMesh::SetCacheDirectory(cache);
        dv::Random::Global().InitState(3);
        dv::Scene& scene = engine.ActiveScene();
        dv::GameObject* floor = scene.CreateGameObject("Floor");
        floor->GetTransform().SetPosition({0, -0.5f, 0});
        floor->AddComponent<dv::BoxCollider>()->size = {100, 1, 100};
        dv::GameObject* player = scene.CreateGameObject("Player");
        player->GetTransform().SetPosition({0, 0.9f, 0});
        scene.CreateGameObject("GameManager", &player->GetTransform())->AddComponent<Duskvane::GameManager>();
        stats =
            scene.CreateGameObject("Stats", &player->GetTransform())->AddComponent<Duskvane::PlayerStats>();
        scene.CreateGameObject("Clock")->AddComponent<Duskvane::GameTimeManager>();
        spawner = scene.CreateGameObject("Spawner")->AddComponent<Duskvane::NPCSpawner>();
        scene.CreateGameObject("SafeZones")->AddComponent<Duskvane::SafeZonesManager>();
        scene.CreateGameObject("Story")->AddComponent<Duskvane::StoryManager>();
        dv::NavMesh::Build();
        engine.Step(1.0 / 60);
    }
    ~Arena() {
        dv::NavMesh::SetCacheDirectory({});
        dv::Log::SetMinLevel(dv::LogLevel::Info);
    }

    /// 60 characters on a ring 15 to 40 units around the player, as a fight in the open has them.
    void SpawnAll(dv::Transform* parent = nullptr) {
        for (int i = 0; i < kCharacters; ++i) {
            const float angle = float(i) * 6.283f / kCharacters;
            const float radius = 15 + float(i % 6) * 5;
            dv::GameObject* go = spawner->SpawnSingleCharacter(
                kKinds[i % 4], {radius * std::cos(angle), 0, radius * std::sin(angle)}, {}, nullptr, {},
                nullptr, {}, dv::Quaternion::identity(), 0, nullptr, -1, std::nullopt, 0, -1);
            if (go && parent) go->GetTransform().SetParent(parent);
        }
    }
    void KeepPlayerAlive() { stats->health = Duskvane::PlayerStats::maxHealth; }

    std::filesystem::path cache;
    dv::Engine engine;
    Duskvane::PlayerStats* stats = nullptr;
    Duskvane::NPCSpawner* spawner = nullptr;
};

// One frame of the arena with 60 characters fighting their way to the player, over 1,000 frames.
void BM_FrameWith60CharactersNearThePlayer(benchmark::State& state) {
    Arena arena;
    arena.SpawnAll();
    for (int i = 0; i < 60; ++i)
        arena.engine.Step(1.0 / 60); // past the first searches and paths
    for (auto _ : state) {
        arena.engine.Step(1.0 / 60);
        arena.KeepPlayerAlive();
    }
    state.SetItemsProcessed(state.iterations() * kCharacters);
}
BENCHMARK(BM_FrameWith60CharactersNearThePlayer)->Iterations(1000)->Unit(benchmark::kMicrosecond);

// The same arena's frame without characters: the floor of the ratio above.
void BM_FrameOfTheEmptyArena(benchmark::State& state) {
    Arena arena;
    for (auto _ : state)
        arena.engine.Step(1.0 / 60);
}
BENCHMARK(BM_FrameOfTheEmptyArena)->Iterations(1000)->Unit(benchmark::kMicrosecond);

// Spawning 60 characters from their (cached) templates into the live scene, each woken and set up.
void BM_Spawn60CharactersFromTemplates(benchmark::State& state) {
    Arena arena;
    for (const char* kind : kKinds)
        dv::Templates::Find(std::string("NPC/") + kind);
    for (auto _ : state) {
        dv::GameObject* holder = arena.engine.ActiveScene().CreateGameObject("holder");
        arena.SpawnAll(&holder->GetTransform());
        state.PauseTiming();
        dv::GameObject::DestroyImmediate(holder);
        arena.engine.Step(1.0 / 60);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kCharacters);
}
BENCHMARK(BM_Spawn60CharactersFromTemplates)->Unit(benchmark::kMillisecond);

// Reading the same 60 templates from their files, as a cache miss does: the floor of the ratio.
void BM_Read60CharacterTemplatesFromFiles(benchmark::State& state) {
    Arena arena;
    for (auto _ : state) {
        auto scene = std::make_unique<dv::Scene>("prototypes", false);
        for (int i = 0; i < kCharacters; ++i)
            if (!DuskvaneBench::ReadTemplateFromFile(std::string("NPC/") + kKinds[i % 4], *scene))
                state.SkipWithError("template did not load cleanly");
        state.PauseTiming();
        scene.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kCharacters);
}
BENCHMARK(BM_Read60CharacterTemplatesFromFiles)->Unit(benchmark::kMillisecond);

} // namespace
