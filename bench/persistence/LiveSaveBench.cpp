// A late-game village saved from the running game and restored into it: 40 characters (a third of
// them corpses with their items), 100 items on the ground, a full bag and belt, ten crops, the other
// locations copied as they were loaded. The save builds the document from the scene, encrypts it,
// writes it with its backup and reads it back; the restore reads the file, checks it whole and
// rebuilds the inventory, the ground, the characters and the crops. Compare with the document's own
// write and read (SaveBench) for what the live game adds.
#include "engine/core/Engine.h"
#include "engine/platform/Paths.h"
#include "engine/scene/SceneManager.h"
#include "persistence/LoadGameManager.h"
#include "persistence/SaveFiles.h"
#include "persistence/SaveGameManager.h"
#include "persistence/SaveReader.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace Duskvane;

constexpr const char* itemIds[] = {"bangage",           "AmmoPistol",  "MeleeAxe",     "MeleeKnife",
                                   "RangedPistol",      "AmmoRifle",   "OutfitJacket", "ProvisionApple",
                                   "nouse_scrap_metal", "MeleeCrowbar"};
constexpr const char* characterIds[] = {"npc_people_swamp_enemy_sawmill_1", "npc_people_enemy_cave_1",
                                        "WolfInForest", "npc_monster_dog_agro"};

SaveDocument LateGameVillage(const std::string& newGame) {
    SaveDocument d = SaveFiles::Read(newGame, SaveReader::Records::OfLoadedLocation);
    d.world.loc = "l1_vilage";
    InventoryRecord& inv = d.inventory;
    inv.slot1 = {"RangedPistol", 0.8f};
    inv.slot2 = {"MeleeAxe", 0.6f};
    inv.outfit = {"OutfitJacket", 0.7f};
    for (int i = 0; i < 20; ++i)
        inv.bag.push_back({itemIds[i % 10], 0.5f + float(i) / 50.0f, i % 10 + 1});
    for (int i = 0; i < 10; ++i)
        inv.belt.push_back(i % 2 ? "AmmoPistol" : "AmmoRifle");
    auto& village = *FindLocation(d.characters, "l1_vilage");
    village.Rewrite();
    for (int i = 0; i < 40; ++i) {
        CharacterRecord c;
        c.id = characterIds[i % 4];
        c.pos = {40.0f + float(i % 8) * 4.0f, 51.0f, 250.0f + float(i / 8) * 4.0f};
        c.rot = {0, float(i * 37 % 360), 0};
        c.health = i % 3 == 0 ? 0 : 30;
        c.type = i % 4 < 2 ? CharacterRecord::Type::Person : CharacterRecord::Type::Beast;
        c.agg = true;
        if (c.IsPerson()) c.st = "PeopleIdleState";
        if (c.IsDead()) {
            c.timeDead = d.world.date;
            for (int k = 0; k < 6; ++k)
                c.corpseItems.push_back({itemIds[k], 0.7f});
        }
        village.records.push_back(std::move(c));
    }
    auto& ground = *FindLocation(d.itemsOnScene, "l1_vilage");
    ground.Rewrite();
    for (int i = 0; i < 100; ++i)
        ground.records.push_back({itemIds[i % 10],
                                  {30.0f + float(i % 10) * 3.0f, 51.0f, 230.0f + float(i / 10) * 3.0f},
                                  {0, 30, 0},
                                  0.9f});
    auto& crops = *FindLocation(d.planted, "l1_vilage");
    crops.Rewrite();
    for (int i = 0; i < 10; ++i)
        crops.records.push_back({"Plants/landed_plant_food_start_game",
                                 {100.0f + float(i) * 2.0f, 50.0f, 300.0f},
                                 d.world.date,
                                 3});
    return d;
}

// The village running with the late-game save restored, or why not.
struct Village {
    explicit Village(benchmark::State& state) {
        dir = fs::temp_directory_path() / ("duskvane-live-save-bench-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        dv::Paths::SetDataDirOverride(dir);
        file = (dir / "late.xml").string();
        SaveFiles::Write(file, LateGameVillage(SaveFiles::WriteNewGame().string()));
        if (!dv::SceneManager::LoadScene("l1_vilage") || !LoadGameManager::Instance() ||
            !LoadGameManager::Instance()->LoadGameParams(file, nullptr))
            state.SkipWithError("the village did not restore the save");
        engine.Step(1.0 / 60);
    }
    ~Village() {
        dv::Paths::SetDataDirOverride({});
        fs::remove_all(dir);
    }
    fs::path dir;
    std::string file;
    dv::Engine engine;
};

void BM_LiveSave_LateGameVillage(benchmark::State& state) {
    Village village(state);
    SaveGameManager* saver = SaveGameManager::Instance();
    for (auto _ : state)
        if (!saver || !saver->SaveGame("late_bench")) state.SkipWithError("the save failed");
    state.counters["file_kb"] = double(fs::file_size(SaveFiles::PathFor("late_bench"))) / 1024.0;
}

void BM_LiveLoad_LateGameVillage(benchmark::State& state) {
    Village village(state);
    LoadGameManager* loader = LoadGameManager::Instance();
    for (auto _ : state)
        if (!loader || !loader->LoadGameParams(village.file, nullptr)) state.SkipWithError("the load failed");
    state.counters["objects"] = double(village.engine.ActiveScene().ObjectCount());
}

BENCHMARK(BM_LiveSave_LateGameVillage)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LiveLoad_LateGameVillage)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
