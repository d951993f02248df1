// The console's commands in the forest as the game loads it: each command's effect on the game,
// and the refusals of unknown commands, bad words and names that would leave the saves folder.
#include "characters/NPCController.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "items/ItemsManager.h"
#include "persistence/LoadGameManager.h"
#include "persistence/SaveFiles.h"
#include "player/PlayerStats.h"
#include "story/StoryManager.h"
#include "tests/engine/platform/LogCapture.h"
#include "tests/engine/platform/TempDir.h"
#include "tests/persistence/GameInTestFolder.h"
#include "ui/ConsoleCommands.h"
#include "ui/EnemyAutoFinder.h"
#include "world/GameTimeManager.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

namespace {

using namespace Duskvane;
namespace fs = std::filesystem;

// Drives the game through ConsoleCommands::Run and compares both the reply and the resulting game
// state. The fixture loads the forest in a temporary folder, and its helpers read back the bag,
// the player's position and written files. Tests in this fixture change a running game, so the
// order of commands within a test matters. Two further tests need no loaded scene: one runs the
// commands in an empty engine, the other checks how typed save names are reduced to plain ones.
class ConsoleInTheForest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dv::SceneManager::LoadScene("l2_forest"));
        Frames(6);
        ASSERT_NE(PlayerStats::Instance(), nullptr);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            engine.Step(1.0 / 60);
    }
    static int Count(const std::string& id) {
        // ItemsInBag and CountInBagSlot run in parallel, so one index serves both. Empty slots are
        // skipped, and stacks of the same id in different slots are added together.
        const InventoryContent& c = ItemsManager::Instance()->ItemsInInventory;
        int n = 0;
        for (size_t i = 0; i < c.ItemsInBag.size(); ++i)
            if (c.ItemsInBag[i] && c.ItemsInBag[i]->ID == id) n += c.CountInBagSlot[i];
        return n;
    }
    static dv::Vector3 PlayerAt() { return dv::GameObject::Find("PlayerRig")->GetTransform().Position(); }
    // A file that cannot be opened gives an empty text, so a later search in it fails as an
    // ordinary expectation.
    static std::string Read(const fs::path& file) {
        std::ifstream in(file);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    TempDir dir;
    dv::Engine engine;
    DuskvaneTest::GameInTestFolder game{dir.path};
};

// The rows run in order in one game and build on each other. Phase 7, set near the top, is what
// the dump near the end must contain. Bandages go from 3 to 4 and must still be 4 after the
// refused gives. Inserting or moving a row can therefore break a later one.
TEST_F(ConsoleInTheForest, EachCommandDoesWhatItSaysAndBadWordsChangeNothing) {
    struct Case {
        const char* line;
        bool ok;
        const char* reply; ///< part of the answer
        // Rows without a check of their own get this empty function, so the loop can call it
        // unconditionally.
        std::function<void()> check = [] {};
    };
    const std::string dump = (dir / "state.json").string();
    // The quotes keep the path one word even if the temporary folder has a space in it. The string
    // is a named local because the table keeps just its c_str() pointer, which must stay valid
    // through the loop.
    const std::string dumpLine = "dump-state \"" + dump + "\"";
    const Case cases[] = {
        {"", true, ""},
        {"help", true, "dump-state FILE"},
        {"help give", true, "give ID [COUNT]: puts COUNT"},
        {"help fly", false, "no command 'fly'"},
        {"fly to the moon", false, "unknown command 'fly'; help lists them"},
        {"give \"bangage", false, "a quote is not closed"},
        {"phase 7", true, "phase 7", [] { EXPECT_EQ(int(StoryManager::Instance()->CurrentPhase()), 7); }},
        {"phase", true, "phase 7"},
        {"phase 56", false, "from 0 to 55"},
        {"phase -1", false, "from 0 to 55"},
        {"phase seven", false, "from 0 to 55",
         [] { EXPECT_EQ(int(StoryManager::Instance()->CurrentPhase()), 7); }},
        {"give bangage 3", true, "gave 3 bangage", [] { EXPECT_EQ(Count("bangage"), 3); }},
        {"give bangage", true, "gave 1 bangage", [] { EXPECT_EQ(Count("bangage"), 4); }},
        {"give bangage 0", false, "from 1 to 200"},
        {"give bangage many", false, "from 1 to 200"},
        {"give ../NPC/WolfInForest", false, "not an item id"},
        {"give no_such_thing", false, "there is no item 'no_such_thing'",
         [] { EXPECT_EQ(Count("bangage"), 4); }},
        {"spawn WolfInForest 120 2 290", true, "spawned WolfInForest at 120.00",
         [] {
             dv::GameObject* wolf = dv::GameObject::Find("WolfInForest");
             // A failed ASSERT inside a lambda leaves the lambda alone: the next line is skipped,
             // but the loop goes on to the following rows.
             ASSERT_NE(wolf, nullptr);
             EXPECT_NE(wolf->GetComponent<NPCController>(), nullptr);
         }},
        {"spawn Nobody", false, "there is no character 'Nobody'"},
        {"spawn ../Items/bangage", false, "there is no character"},
        {"spawn WolfInForest 1 2", false, "spawn takes a character id"},
        {"teleport 130 3 300", true, "teleported to 130.00 3.00 300.00",
         [] { EXPECT_NEAR(PlayerAt().x, 130, 0.01f); }},
        {"teleport 1 2 nan", false, "X Y Z must be numbers", [] { EXPECT_NEAR(PlayerAt().x, 130, 0.01f); }},
        {"teleport Nowhere", false, "no active object 'Nowhere'"},
        {"teleport WolfInForest", true, "teleported to",
         [] {
             // Teleporting to an object puts the player beside it, 1.5 metres away, not inside it.
             // The distance is measured over the ground, x and z, so a difference in height does
             // not count.
             const dv::Vector3 wolf = dv::GameObject::Find("WolfInForest")->GetTransform().Position();
             EXPECT_NEAR(std::hypot(PlayerAt().x - wolf.x, PlayerAt().z - wolf.z), 1.5f, 0.05f);
         }},
        {"time 13:45", true, "the time is",
         [] {
             const DateTime t = GameTimeManager::Instance()->GameTime();
             EXPECT_EQ(t.Hour(), 13);
             EXPECT_EQ(t.Minute(), 45);
         }},
        {"time \"06/22/2027 21:05:00\"", true, "06/22/2027 21:05:00"},
        {"time 25:00", false, "HH:MM"},
        {"time noon", false, "HH:MM"},
        {"god on", true, "god mode on",
         [] {
             // Damage is dealt directly to show that god mode stops it, not just that the command
             // answered. The next row types "god" without a word, which flips the mode off again
             // for the rest of the table.
             PlayerStats* stats = PlayerStats::Instance();
             const int before = stats->Health();
             stats->HitDamage(50);
             EXPECT_EQ(stats->Health(), before);
         }},
        {"god", true, "god mode off"},
        {"god maybe", false, "on or off"},
        {"kill", false, "no target"},
        {"save camp", true, "saved",
         [this] { EXPECT_TRUE(fs::is_regular_file(dir / "saves" / "camp.xml")); }},
        {"save camp2.xml", true, "saved",
         [this] { EXPECT_TRUE(fs::is_regular_file(dir / "saves" / "camp2.xml")); }},
        {"save ../../evil", false, "letters, digits", [this] { EXPECT_FALSE(fs::exists(dir / "evil.xml")); }},
        {"save /tmp/evil", false, "letters, digits"},
        {"save a/b", false, "letters, digits"},
        {"save start", false, "new game's file"},
        {"save", false, "save takes a name"},
        {"load nothing_here", false, "there is no save file"},
        {"load ../saves", false, "there is no save file"},
        {"travel", false, "takes a location"},
        {"travel l9_moon", false, "no location"},
        {"travel ../saves", false, "no location"},
        {"travel l1_vilage far", false, "from 0 to 99"},
        {"dump-state", false, "takes a file"},
        {dumpLine.c_str(), true, "wrote",
         [&] { EXPECT_NE(Read(dump).find("\"phase\": 7,"), std::string::npos) << Read(dump); }},
        {"dump-state /nonexistent/dir/state.json", false, "/nonexistent/dir/state.json"},
    };
    LogCapture capture;
    // The check runs straight after the command, before a frame passes, so an effect has to be
    // there at once. The frame afterwards lets the game take up the change before the next row.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const ConsoleReply reply = ConsoleCommands::Run(c.line);
        EXPECT_EQ(reply.ok, c.ok) << reply.text;
        EXPECT_NE(reply.text.find(c.reply), std::string::npos) << reply.text;
        c.check();
        Frames(1);
    }
}

TEST_F(ConsoleInTheForest, KillEndsTheTargetTheAimHoldsAndRefusesTheUnkillable) {
    ASSERT_TRUE(ConsoleCommands::Run("spawn WolfInForest").ok);
    Frames(2);
    NPCController* wolf = dv::GameObject::Find("WolfInForest")->GetComponent<NPCController>();
    // The target is set by hand, so the test does not depend on where the player happens to look.
    EnemyAutoFinder::Instance()->SetTarget(*wolf);
    // The refusal has to leave the wolf alive with the target still held, because the second kill
    // below works without aiming again.
    wolf->canDead = false;
    EXPECT_EQ(ConsoleCommands::Run("kill").text, "WolfInForest cannot be killed");
    EXPECT_GT(wolf->Health(), 0);
    wolf->canDead = true;
    const ConsoleReply reply = ConsoleCommands::Run("kill");
    EXPECT_TRUE(reply.ok) << reply.text;
    EXPECT_EQ(wolf->Health(), 0);
    // The test never clears the target, so this refusal must come from the wolf's health being 0.
    EXPECT_FALSE(ConsoleCommands::Run("kill").ok) << "a dead target is no target";
}

TEST(ConsoleOutsideAGame, EveryGameCommandSaysThereIsNoGameAndHelpStillAnswers) {
    dv::Engine engine; // an empty scene: no managers at all
    // Walking the command table itself means a newly added command is covered without touching
    // this test. It must then also refuse when there is no game.
    for (const ConsoleCommands::Command& c : ConsoleCommands::Table()) {
        if (std::string(c.name) == "help") continue;
        // Each command gets one dummy word. The wording of the refusal is left open; it must just
        // fail and say something.
        const std::string line = std::string(c.name) + " x";
        const ConsoleReply reply = ConsoleCommands::Run(line);
        EXPECT_FALSE(reply.ok) << line;
        EXPECT_FALSE(reply.text.empty()) << line;
    }
    EXPECT_TRUE(ConsoleCommands::Run("help").ok);
}

// The second column is the plain name, or empty for a refusal. One ".xml" ending is dropped, so
// "camp.xml" gives "camp", while "camp.txt" keeps its dot and is refused. Slashes, backslashes,
// colons and spaces are refused too, as are letters outside ASCII.
TEST(ConsoleSaveNames, OnlyPlainNamesStayInTheSavesFolder) {
    const std::pair<const char*, const char*> cases[] = {
        {"camp", "camp"},
        {"camp.xml", "camp"},
        {"quick-save_2", "quick-save_2"},
        {".xml", ""},
        {"", ""},
        {"..", ""},
        {"a/b", ""},
        {"a\\b", ""},
        {"c:x", ""},
        {"camp.txt", ""},
        {"sp ace", ""},
        {"ünï", ""},
    };
    for (const auto& [typed, plain] : cases)
        EXPECT_EQ(ConsoleCommands::PlainSaveName(typed), plain) << typed;
}

} // namespace

namespace {

TEST_F(ConsoleInTheForest, TheDumpShowsWhatTheSaveHoldsForEveryLocation) {
    // Loading a freshly written new game gives the forest's game saved data about other locations,
    // which the dump is then expected to show.
    ASSERT_TRUE(LoadGameManager::Instance()->LoadGameParams(SaveFiles::WriteNewGame().string(), {}));
    const std::string dump = (dir / "state.json").string();
    ASSERT_TRUE(ConsoleCommands::Run("dump-state \"" + dump + "\"").ok);
    const std::string json = Read(dump);
    // The new game's village keeps its gate guard, whom the forest's game carries unread.
    const size_t village = json.find("\"l1_vilage\"");
    ASSERT_NE(village, std::string::npos) << json;
    const std::string count = "\"characterCount\": ";
    // The search starts at the village's own entry, since the first count in the text may belong
    // to another location.
    const size_t at = json.find(count, village);
    ASSERT_NE(at, std::string::npos) << json;
    // atoi starts right behind the key and stops at the first character that is no digit, so the
    // rest of the JSON does not disturb it. It relies on the exact spacing in `count`.
    EXPECT_GE(std::atoi(json.c_str() + at + count.size()), 1) << json;
    // This search covers the dump from its beginning, so it shows that the guard is in the file
    // but not under which location.
    EXPECT_NE(json.find("npc_people_gate_security"), std::string::npos) << json;
}

} // namespace

namespace {

TEST_F(ConsoleInTheForest, TravelGoesToTheLocationAsAnExitDoesWithTheGameInTheSave) {
    ASSERT_TRUE(LoadGameManager::Instance()->LoadGameParams(SaveFiles::WriteNewGame().string(), {}));
    // The items are given after the new game is loaded, so they belong to the game that travels.
    ASSERT_TRUE(ConsoleCommands::Run("give bangage 2").ok);
    const ConsoleReply reply = ConsoleCommands::Run("travel l1_vilage 0");
    ASSERT_TRUE(reply.ok) << reply.text;
    // Travel takes many frames. The loop waits until the village is the active scene and
    // SceneLoaded has gone back to false, because the scene's name alone does not show that the
    // save has been restored. It gives up after 600 frames, ten seconds of game time, and the
    // checks below then report what is lacking.
    for (int frame = 0;
         frame < 600 && (dv::SceneManager::ActiveSceneName() != "l1_vilage" || LoadGameManager::SceneLoaded);
         ++frame)
        Frames(1);
    EXPECT_EQ(dv::SceneManager::ActiveSceneName(), "l1_vilage");
    EXPECT_FALSE(LoadGameManager::SceneLoaded) << "the travel save is restored";
    // Exactly 2 means the bag was neither lost on the way nor restored twice.
    EXPECT_EQ(Count("bangage"), 2) << "the bag came along";
    EXPECT_NE(dv::GameObject::Find("npc_people_gate_security"), nullptr) << "the village's own people";
}

} // namespace
