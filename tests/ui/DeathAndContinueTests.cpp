// Dying in a fight as the game plays it, headless: the wolf of the forest kills the player, the
// death screen shows over the frozen game, and five seconds of real time later (the engine's
// frame steps, no wall clock) the game goes on from the newest save: its location, its story phase
// and the player's health as it was saved.
#include "core/GameLayers.h"
#include "core/GameManager.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Cursor.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Preferences.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Text.h"
#include "persistence/LoadGameManager.h"
#include "persistence/SaveFiles.h"
#include "persistence/SaveReader.h"
#include "persistence/SaveWriter.h"
#include "player/PlayerStats.h"
#include "story/StoryManager.h"
#include "tests/engine/platform/ScopedEnv.h"
#include "tests/engine/platform/TempDir.h"
#include "tests/services/AnalyticsTestSupport.h"
#include "ui/DeadScreen.h"
#include "ui/GameUIManager.h"
#include "ui/UiTexts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <optional>
#include <string>

namespace {

using namespace Duskvane;
namespace fs = std::filesystem;
using Phase = StoryManager::StoryPhase;

class DeathInAFight : public ::testing::Test {
protected:
    DeathInAFight()
        : config("DUSKVANE_CONFIG_DIR", dir.path.string()), data("DUSKVANE_DATA_DIR", dir.path.string()) {
        dv::Paths::ResetForTests();
        dv::Preferences::ResetInstanceForTests();
    }
    ~DeathInAFight() override {
        dv::Time::SetTimeScale(1);
        dv::Cursor::Reset();
        LoadGameManager::SaveGamePath.clear();
        LoadGameManager::SceneLoaded = false;
        dv::Preferences::ResetInstanceForTests();
        dv::Paths::ResetForTests();
    }
    void SetUp() override {
        GameLayers::Install();
        dv::Physics::ResetSettings();
        dv::Time::SetTimeScale(1);
    }

    /// The new-game template moved to `location` at `phase`, written as the save `name`.
    fs::path WriteSave(const std::string& name, const std::string& location, Phase phase) {
        const std::optional<std::string> text = dv::AssetDatabase::FindText("start");
        EXPECT_TRUE(text) << "no text asset \"start\"";
        SaveDocument d =
            SaveReader::FromXml(SaveWriter::CompactXml(text.value_or(""), "start.xml"), "start.xml");
        d.world.loc = location;
        d.story.currentPhase = int(phase);
        const fs::path file = SaveFiles::PathFor(name);
        SaveFiles::Write(file, d);
        return file;
    }
    /// Starts the save as the menu does and plays until its location stands loaded and started.
    bool Play(const fs::path& save) {
        auto* menu = engine.ActiveScene().CreateGameObject("Menu")->AddComponent<LoadGameManager>();
        Frame(); // started before the player chooses, as the menu's is
        if (!menu->LoadGame(save.string())) return false;
        return Arrived();
    }
    /// Frames until a location's load has finished and its loading overlay let the game run.
    bool Arrived(int limit = 60 * 20) {
        for (int i = 0; i < limit; ++i) {
            Frame();
            if (!LoadGameManager::SceneLoaded && LoadGameManager::SaveGamePath.empty() &&
                PlayerStats::Instance() && dv::Time::TimeScale() == 1)
                return true;
        }
        return false;
    }
    void Frame() { engine.Step(1.0 / 60); }

    DuskvaneTest::LogCapture quiet;
    TempDir dir;
    ScopedEnv config;
    ScopedEnv data;
    dv::Engine engine;
};

TEST_F(DeathInAFight, TheWolfKillsThePlayerAndFiveSecondsLaterTheGameGoesOnFromTheNewestSave) {
    // An older save elsewhere, which the newest one must win over.
    WriteSave("quicksave1", "l1_vilage", Phase::SpawnTrader);
    ASSERT_TRUE(Play(WriteSave(SaveFiles::StartFileName, "l2_forest", Phase::EnemySpawn)));
    ASSERT_EQ(dv::SceneManager::ActiveSceneName(), "l2_forest");
    PlayerStats* stats = PlayerStats::Instance();
    ASSERT_NE(stats, nullptr);
    const dv::Handle<PlayerStats> dying(stats);
    const int savedHealth = stats->Health();
    stats->SetHealth(5); // the wolf needs one bite

    // The wolf comes for him.
    for (int i = 0; i < 60 * 60 && !stats->IsFailed; ++i)
        Frame();
    ASSERT_TRUE(stats->IsFailed) << "the wolf never killed the player";
    GameUIManager* ui = GameUIManager::Instance();
    ASSERT_NE(ui, nullptr);
    EXPECT_TRUE(ui->DeadScreenVisible());
    EXPECT_TRUE(GameManager::FreezeGame());
    const std::optional<fs::path> newest = LoadGameManager::GetLastSaveName();
    ASSERT_TRUE(newest);
    EXPECT_NE(newest->stem(), "quicksave1") << "the wolf's checkpoint is newer";
    const SaveDocument expected = SaveFiles::Read(*newest);
    ASSERT_NE(expected.params.health, 5);

    // 4.9 s of real time on the frozen game: still dead, nothing loading.
    for (int i = 0; i < 294; ++i)
        Frame();
    EXPECT_TRUE(ui->DeadScreenVisible());
    EXPECT_TRUE(LoadGameManager::SaveGamePath.empty());
    const dv::GameObject* screen = ui->deadScreen.Get();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->GetComponent<DeadScreen>()->textHeader.Get()->text,
              UiTexts::Format(UiTexts::Get(DeadScreen::localizationKeyHeader), {"1"}))
        << "the countdown's last second";

    // The fifth second: the newest save loads and the game goes on from it.
    ASSERT_TRUE(Arrived());
    EXPECT_FALSE(dying.Get()) << "the location was loaded anew";
    EXPECT_EQ(dv::SceneManager::ActiveSceneName(), expected.world.loc);
    const dv::GameObject* player = dv::GameObject::Find("PlayerRig");
    ASSERT_NE(player, nullptr);
    const dv::Vector3 at = player->GetTransform().Position();
    EXPECT_LT(std::hypot(at.x - expected.params.pos.x, at.z - expected.params.pos.z), 0.5f)
        << "where the save left him";
    ASSERT_NE(StoryManager::Instance(), nullptr);
    EXPECT_EQ(int(StoryManager::Instance()->CurrentPhase()), expected.story.currentPhase);
    ASSERT_NE(PlayerStats::Instance(), nullptr);
    EXPECT_EQ(PlayerStats::Instance()->Health(), expected.params.health);
    EXPECT_EQ(PlayerStats::Instance()->Health(), savedHealth);
    EXPECT_FALSE(PlayerStats::Instance()->IsFailed);
    EXPECT_FALSE(GameUIManager::Instance()->DeadScreenVisible());
}

} // namespace
