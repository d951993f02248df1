// Starting the game from the command line as a player or a tester does: a new game, a named save,
// the newest save instead of the menu, and the running game's summary written when the run ends.
#include "core/ProtectionManager.h"
#include "engine/assets/AssetDatabase.h"
#include "persistence/SaveReader.h"
#include "persistence/SaveWriter.h"
#include "tests/engine/platform/ScopedEnv.h"
#include "tests/engine/platform/TempDir.h"
#include "tests/persistence/TestFiles.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include <sys/wait.h>

namespace {

using namespace Duskvane;
namespace fs = std::filesystem;
using DuskvaneTest::Quoted;
using DuskvaneTest::ReadAll;
using DuskvaneTest::WriteAll;

// Each test launches the built game as a separate process and judges it from outside, by its exit
// code, stderr, log and dumped state. A test prepares its files, calls Run, then reads what that
// run left in the data directory. GoogleTest builds a new fixture for each test, so saves do not
// pass from one to the next.
class StartingGame : public ::testing::Test {
protected:
    // Runs the game headless in its own data directory; the exit code, stderr left in `errors`.
    int Run(const std::string& args) {
        // args goes into the shell command as it stands, so callers wrap their own paths in
        // Quoted. The fixed step makes a frame one sixtieth of a second of game time however fast
        // the machine is: 90 frames are about 1.5 s.
        const std::string command = Quoted(game) + " --headless --fixed-dt 0.0166667 --data-dir " +
                                    Quoted(dir.path) + " " + args + " >/dev/null 2>" + Quoted(dir / "stderr");
        // std::system hands back a wait status, not the exit code, so it is unpacked below. -1
        // stands for a command that could not be started or did not exit normally, and matches
        // none of the codes the tests expect.
        const int status = std::system(command.c_str());
        // Both texts are replaced at each run; a test that runs the game twice must look at them
        // in between.
        errors = ReadAll(dir / "stderr");
        log = ReadAll(dir / "duskvane.log");
        return (status != -1 && WIFEXITED(status)) ? WEXITSTATUS(status) : -1;
    }

    // The new-game template moved to `location` at `phase` (and changed by `change`), saved as
    // "saves/<name>.xml".
    fs::path Save(const std::string& name, const std::string& location, int phase,
                  const std::function<void(SaveDocument&)>& change = {}) {
        const std::optional<std::string> text = dv::AssetDatabase::FindText("start");
        // ASSERT macros need a function returning void, so a missing template is only reported
        // here and value_or keeps the empty optional from being read.
        EXPECT_TRUE(text) << "no text asset \"start\"";
        SaveDocument d =
            SaveReader::FromXml(SaveWriter::CompactXml(text.value_or(""), "start.xml"), "start.xml");
        d.world.loc = location;
        d.story.currentPhase = phase;
        // Comes last so that a change can override the location and the phase too; calling an
        // empty std::function would throw, hence the test.
        if (change) change(d);
        fs::create_directories(dir / "saves");
        const fs::path file = dir / "saves" / (name + ".xml");
        WriteAll(file, SaveWriter::ToFileText(d));
        return file;
    }

    std::string Dump() const { return ReadAll(dir / "state.json"); }

    // Set in this process's environment, which the launched game inherits, so the saves encrypted
    // here and the game reading them share one key.
    ScopedEnv key{"DUSKVANE_SAVE_KEY", "StartingGamePhrase"};
    const fs::path game = DUSKVANE_BINARY_DIR "/duskvane";
    TempDir dir;
    std::string errors, log;
};

// A plain substring search, so the spacing of the dump counts. The comma in a pattern such as
// "phase": 2, keeps it from matching 20 or 25.
bool Has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

TEST_F(StartingGame, ANewGameStartsInTheForestAtTheFirstPhaseAndKeepsItsStartFile) {
    ASSERT_EQ(Run("--new-game --frames 5 --dump-state " + Quoted(dir / "state.json")), 0) << errors;
    const std::string dump = Dump();
    EXPECT_TRUE(Has(dump, "\"location\": \"l2_forest\"")) << dump;
    EXPECT_TRUE(Has(dump, "\"phase\": 0,")) << dump;
    EXPECT_TRUE(Has(dump, "\"loads\": true")) << dump;
    EXPECT_TRUE(fs::is_regular_file(dir / "saves" / "start.xml"));
}

TEST_F(StartingGame, ASaveNamedOnTheCommandLineIsRestoredInItsLocation) {
    // The save differs from a new game in both place and phase, so a game that ignored the
    // argument and started anew would show l2_forest and phase 0 and fail.
    const fs::path save = Save("camp", "l3_swamp", 2);
    ASSERT_EQ(
        Run("--load-savegame " + Quoted(save) + " --frames 5 --dump-state " + Quoted(dir / "state.json")), 0)
        << errors;
    const std::string dump = Dump();
    EXPECT_TRUE(Has(dump, "\"location\": \"l3_swamp\"")) << dump;
    EXPECT_TRUE(Has(dump, "\"phase\": 2,")) << dump;
}

TEST_F(StartingGame, EveryVersionTheGameReadsLoadsInEveryLocationWithWhatTheFileHolds) {
    // What the new game keeps in a location, which the running game must show after the load.
    const std::map<std::string, std::string> holds = {{"l1_vilage", "npc_people_gate_security"},
                                                      {"l2_forest", "weapon_pipe"},
                                                      {"l3_swamp", "\"location\": \"l3_swamp\""},
                                                      {"l4_sawmill", "\"location\": \"l4_sawmill\""},
                                                      {"l5_cave", "\"location\": \"l5_cave\""}};
    // Three versions in five locations make fifteen launches of the game; the trace names the pair
    // that failed, and ASSERT_EQ on the exit code stops at the first.
    for (const char* version : {"0.1.01", "0.1.02", "0.1.03"}) {
        for (const auto& [location, shown] : holds) {
            SCOPED_TRACE(std::string(version) + " in " + location);
            const fs::path file = Save("v", location, 7);
            // Save writes version 0.1.03, so the other files are made by decrypting, swapping
            // those six characters and encrypting again. If the writer's version moves on, find
            // returns npos and replace throws std::out_of_range, so this literal must move with
            // it.
            std::string xml = *ProtectionManager::Decrypt(ReadAll(file));
            xml.replace(xml.find("0.1.03"), 6, version);
            WriteAll(file, ProtectionManager::Encrypt(xml));
            ASSERT_EQ(Run("--load-savegame " + Quoted(file) + " --frames 2 --dump-state " +
                          Quoted(dir / "state.json")),
                      0)
                << errors;
            const std::string dump = Dump();
            EXPECT_TRUE(Has(dump, "\"location\": \"" + location + "\"")) << dump;
            EXPECT_TRUE(Has(dump, "\"phase\": 7,")) << dump;
            EXPECT_TRUE(Has(dump, shown)) << dump;
        }
    }
}

TEST_F(StartingGame, ASaveThatCannotBeLoadedOpensTheMenuWithTheReasonAndChangesNoSave) {
    const fs::path kept = Save("kept", "l3_swamp", 2);
    const std::string keptBytes = ReadAll(kept);
    WriteAll(dir / "cut.xml", ReadAll(kept).substr(0, keptBytes.size() / 2));
    WriteAll(dir / "text.xml", "not a save at all");
    const fs::path nowhere = Save("nowhere", "l9_moon", 2);
    // Whole and readable, but damaged inside: another key, a version from elsewhere, an item
    // the game does not have.
    const std::string plain = *ProtectionManager::Decrypt(keptBytes);
    {
        // The other key holds just for this block. The two files encrypted after it need the
        // fixture's key again, or they would be refused for their key and not for the damage they
        // carry.
        ScopedEnv otherKey{"DUSKVANE_SAVE_KEY", "SomebodyElsesPhrase"};
        WriteAll(dir / "key.xml", ProtectionManager::Encrypt(plain));
    }
    // Separate copies of the sound text, so that each file carries a single kind of damage and its
    // message can be told apart.
    std::string version = plain, item = plain;
    version.replace(version.find("0.1.03"), 6, "0.2.00");
    WriteAll(dir / "version.xml", ProtectionManager::Encrypt(version));
    // The six characters replaced are the empty bag in its short form; the template must keep it
    // so, or find fails and replace throws.
    item.replace(item.find("<bag/>"), 6, "<bag><item0 id=\"AmmoLaser\" st=\"1\" c=\"1\"/></bag>");
    WriteAll(dir / "item.xml", ProtectionManager::Encrypt(item));
    const struct {
        fs::path file;
        const char* reason;
        const char* message;
    } cases[] = {
        {dir / "cut.xml", "cut.xml", "does not decrypt"},
        {dir / "text.xml", "text.xml", "not an encrypted save"},
        {dir / "missing.xml", "missing.xml", "no such save"},
        {nowhere, "l9_moon", "l9_moon"},
        {dir / "key.xml", "key.xml", "does not decrypt"},
        {dir / "version.xml", "version.xml", "version \"0.2.00\" is not one this game reads"},
        {dir / "item.xml", "item.xml", "no template \"Items/AmmoLaser\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.string());
        // Only a game has a state to dump: the refusal names the menu the run ended in.
        EXPECT_EQ(Run("--load-savegame " + Quoted(c.file) + " --frames 3 --dump-state " +
                      Quoted(dir / "state.json")),
                  1);
        EXPECT_TRUE(Has(errors, "the scene 'MainMenu' holds no game")) << errors;
        EXPECT_TRUE(Has(log, "cannot load the save")) << log;
        EXPECT_TRUE(Has(log, c.reason)) << log;
        EXPECT_TRUE(Has(log, c.message)) << log;
        EXPECT_FALSE(fs::exists(dir / "state.json"));
    }
    EXPECT_EQ(ReadAll(kept), keptBytes);
    EXPECT_FALSE(fs::exists(dir / "saves" / "start.xml")) << "a failed load is no new game";
}

TEST_F(StartingGame, SkippingTheMenuContinuesTheNewestSaveOrStartsANewGame) {
    const std::string args = "--skip-menu --frames 5 --dump-state " + Quoted(dir / "state.json");
    ASSERT_EQ(Run(args), 0) << errors;
    EXPECT_TRUE(Has(Dump(), "\"location\": \"l2_forest\"")) << Dump();
    EXPECT_TRUE(fs::is_regular_file(dir / "saves" / "start.xml"));

    // Newest by the time it was written, not by name; "start" and "autosave" are no player's saves.
    const auto now = fs::file_time_type::clock::now();
    // Times are set by hand because files written in quick succession could carry nearly the same
    // one. By time alone autosave or start.xml would win; with those two left out, a_newest at one
    // hour beats b_older at two, so l3_swamp at phase 2 is expected.
    fs::last_write_time(Save("a_newest", "l3_swamp", 2), now - std::chrono::hours(1));
    fs::last_write_time(Save("b_older", "l4_sawmill", 5), now - std::chrono::hours(2));
    fs::last_write_time(Save("autosave", "l5_cave", 3), now);
    fs::last_write_time(dir / "saves" / "start.xml", now);
    ASSERT_EQ(Run(args), 0) << errors;
    const std::string dump = Dump();
    EXPECT_TRUE(Has(dump, "\"location\": \"l3_swamp\"")) << dump;
    EXPECT_TRUE(Has(dump, "\"phase\": 2,")) << dump;
}

} // namespace

namespace {

// Three outcomes are told apart by exit code: 0 for a script that ran through, 1 for a run whose
// script failed on the way, 2 for a script refused for an unknown name.
TEST_F(StartingGame, AScriptChecksTheRunningGameAndAWaitInVainFailsTheRunNamingItsLine) {
    WriteAll(dir / "good.script", "5 check phase == 0\n"
                                  "+0 check scene == l2_forest\n"
                                  "+0 check health > 0\n"
                                  "+0 wait frame >= 20\n"
                                  "+1 quit\n");
    ASSERT_EQ(Run("--new-game --frames 100 --script " + Quoted(dir / "good.script")), 0) << errors;

    // The phase stays 0 in a new game left alone, so the wait on the second line must run out. Its
    // 0.5 s are about 30 frames, far below the 600 allowed, which is how the log can show that the
    // run stopped early.
    WriteAll(dir / "vain.script",
             "5 check phase == 0\n+0 wait phase >= 3 timeout 0.5\n+1 check health > 0\n");
    EXPECT_EQ(Run("--new-game --frames 600 --script " + Quoted(dir / "vain.script") + " --dump-state " +
                  Quoted(dir / "state.json")),
              1);
    EXPECT_TRUE(Has(errors, "vain.script:2: wait phase >= 3: still not true after 0.50 s (phase is 0)"))
        << errors;
    EXPECT_TRUE(Has(log, "ran ") && !Has(log, "ran 600 frames")) << "the run stops at the failure:\n" << log;
    EXPECT_TRUE(Has(Dump(), "\"phase\": 0,")) << "the state is still written for the tester";

    WriteAll(dir / "typo.script", "5 check phse == 0\n");
    EXPECT_EQ(Run("--new-game --frames 10 --script " + Quoted(dir / "typo.script")), 2);
    EXPECT_TRUE(Has(errors, "typo.script:1: the game has no value 'phse'")) << errors;
}

} // namespace

namespace {

using Json = nlohmann::json;

dv::Vector3 ToVector(const Json& xyz) {
    return {xyz.at(0).get<float>(), xyz.at(1).get<float>(), xyz.at(2).get<float>()};
}

// The player's and the village's state as a dump shows it, for comparing two runs.
struct PlayedState {
    // The accessors return references into this object, so it must outlive them. A missing key
    // makes at throw, which GoogleTest reports as a failed test.
    Json dump;
    explicit PlayedState(const std::string& text) : dump(Json::parse(text)) {}
    const Json& Player() const { return dump.at("player"); }
    dv::Vector3 Position() const { return ToVector(Player().at("pos")); }
    const Json& Villagers() const { return dump.at("locations").at("l1_vilage").at("characters"); }
};

TEST_F(StartingGame, AGamePlayedAndSavedByAScriptComesBackAsSavedWhenTheGameStartsAgainWithIt) {
    // The village at phase 8 with a wounded player who has some money.
    const dv::Vector3 startedAt{60, 51.5f, 300};
    const fs::path village = Save("village", "l1_vilage", 8, [&](SaveDocument& d) {
        d.params.health = 63;
        d.params.money = 144;
        d.params.pos = startedAt;
    });
    const fs::path before = dir / "before.json", after = dir / "after.json";
    // A little play once the loading screen is gone: a walk, two bandages, the clock put on; then
    // the game's own save, and what it holds in the same frame.
    WriteAll(dir / "play.script", "1 wait scene == l1_vilage\n"
                                  "+0 wait active LoadingCanvas/LoadGame/BtnStart timeout 30\n"
                                  "+2 click LoadingCanvas/LoadGame/BtnStart\n"
                                  "+5 check frozen == 0\n"
                                  "+0 press W\n"
                                  "+90 release W\n"
                                  "+20 console \"give bangage 2\"\n"
                                  "+0 console \"time 14:30\"\n"
                                  "+0 console \"save played\"\n"
                                  "+0 console \"dump-state " +
                                      before.string() +
                                      "\"\n"
                                      "+1 quit\n");
    ASSERT_EQ(
        Run("--load-savegame " + Quoted(village) + " --frames 900 --script " + Quoted(dir / "play.script")),
        0)
        << errors;
    const fs::path played = dir / "saves" / "played.xml";
    ASSERT_TRUE(fs::is_regular_file(played)) << log;
    // The game started again with that save: what it restored, before anything moves.
    ASSERT_EQ(Run("--load-savegame " + Quoted(played) + " --frames 3 --dump-state " + Quoted(after)), 0)
        << errors;

    const PlayedState saved(ReadAll(before)), loaded(ReadAll(after));
    // Without a real walk the next check would also pass for a save that merely kept the starting
    // position.
    EXPECT_GT(dv::Vector3::Distance(saved.Position(), startedAt), 1.0f) << "the walk took him away";
    EXPECT_LT(dv::Vector3::Distance(loaded.Position(), saved.Position()), 0.05f);
    for (const char* key : {"location", "phase", "bag", "slots"})
        EXPECT_EQ(loaded.dump.at(key), saved.dump.at(key)) << key;
    for (const char* key : {"health", "money"})
        EXPECT_EQ(loaded.Player().at(key), saved.Player().at(key)) << key;
    // Ties the compared values to the 63 the save was given; equality alone would also hold if
    // both runs showed some other health.
    EXPECT_EQ(saved.Player().at("health"), 63);
    EXPECT_NE(saved.dump.at("bag").dump().find("bangage"), std::string::npos) << saved.dump.at("bag");
    // The space before and the colon after pin the hour and minute and leave the seconds free,
    // since the clock may move on within the three frames: 14:30:00 and 14:30:05 both pass.
    EXPECT_NE(loaded.dump.at("clock").get<std::string>().find(" 14:30:"), std::string::npos) << loaded.dump;
    // The loop reads both lists with one index, so equal length is a precondition; an empty list
    // would let it pass without comparing anyone.
    ASSERT_EQ(loaded.Villagers().size(), saved.Villagers().size());
    ASSERT_FALSE(saved.Villagers().empty());
    for (size_t i = 0; i < saved.Villagers().size(); ++i) {
        const Json &was = saved.Villagers()[i], &is = loaded.Villagers()[i];
        SCOPED_TRACE(was.at("id").get<std::string>());
        for (const char* key : {"id", "state", "health", "money", "dialogPhase", "guardPos", "guardRot"})
            EXPECT_EQ(is.at(key), was.at(key)) << key;
        EXPECT_LT(dv::Vector3::Distance(ToVector(is.at("pos")), ToVector(was.at("pos"))), 0.05f);
    }
}

} // namespace
