// Chapter one played headless from the menu's New game by scripts a player's hands would follow
// (tests/journeys/chapter1*.script, played one after the other as one run): the state the run
// ends in and what its named saves hold.
#include "app/GameApp.h"
#include "engine/platform/Paths.h"
#include "persistence/JsonWriter.h"
#include "persistence/SaveError.h"
#include "persistence/SaveReader.h"
#include "persistence/SaveSummary.h"
#include "persistence/SaveVerifier.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace Duskvane;

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class ChapterOne : public ::testing::Test {
public:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("duskvane-chapter1-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        dv::Paths::SetDataDirOverride({});
        fs::remove_all(dir);
    }
    /// Plays the parts one after the other, headless; the game's exit status.
    int Play(const std::vector<std::string>& parts) {
        std::string script;
        for (const std::string& part : parts)
            script += ReadAll(fs::path(DUSKVANE_JOURNEYS) / part);
        std::ofstream(dir / "play.script") << script << "+1 quit\n";
        LaunchOptions options;
        options.headless = true;
        options.fixedDt = 1.0 / 60;
        options.seed = 1;
        options.frames = 60 * 60 * 10; // a bound, never reached by a script that quits
        options.dataDir = dir.string();
        options.script = (dir / "play.script").string();
        options.dumpState = (dir / "state.json").string();
        return RunGame(options);
    }
    std::string State() const { return ReadAll(dir / "state.json"); }
    /// The save NAME of the run as the save tool's inspect shows it (the JSON of --dump-state).
    std::string SaveState(const std::string& name) const {
        const fs::path file = dir / "saves" / (name + ".xml");
        if (!fs::exists(file)) return "no save " + file.string();
        std::ostringstream out;
        try {
            const SaveDocument document = SaveReader::FromFileText(ReadAll(file), file.string());
            SaveTool::JsonWriter json(out);
            SaveTool::SaveSummary::Write(json, file.string(), document, SaveVerifier::Problems(document));
        } catch (const SaveError& e) {
            return std::string("unreadable: ") + e.what();
        }
        return out.str();
    }
    /// How many analytics events of the kind the run sent ("fail", "respawn").
    int Events(const std::string& kind) const {
        std::istringstream lines(ReadAll(dir / "analytics.jsonl"));
        int count = 0;
        for (std::string line; std::getline(lines, line);)
            count += line.find("\"event\":\"" + kind + "\"") != std::string::npos;
        return count;
    }
    fs::path dir;
};

bool Has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

/// The part of a summary between "KEY": [ and its closing bracket (the bag, one location's
/// characters...), starting the search at `from`.
std::string ListAfter(const std::string& text, const std::string& key, size_t from = 0) {
    const size_t at = text.find("\"" + key + "\": [", from);
    if (at == std::string::npos) return {};
    int depth = 0;
    for (size_t i = text.find('[', at); i < text.size(); ++i) {
        depth += text[i] == '[' ? 1 : text[i] == ']' ? -1 : 0;
        if (depth == 0) return text.substr(at, i + 1 - at);
    }
    return {};
}

/// The summary's section of one location.
std::string Location(const std::string& text, const std::string& name) {
    const size_t at = text.find("\"" + name + "\": {");
    if (at == std::string::npos) return {};
    return text.substr(at, text.find("\"nonCombatants\"", at) - at);
}

std::vector<std::string> ChapterOneParts();

/// What the checkpoints of the first stretch hold, whatever the run did in between.
void ExpectTheSavesOfTheWayToTheCamp(const ChapterOne& run) {
    // On the wolf's arrival: armed, the bandage used, the wolf in the forest.
    const std::string wolf = run.SaveState("findingVilage");
    EXPECT_TRUE(Has(wolf, "\"location\": \"l2_forest\"")) << wolf;
    EXPECT_TRUE(Has(wolf, "\"phase\": 2,")) << wolf;
    EXPECT_TRUE(Has(wolf, "\"bag\": []")) << wolf;
    EXPECT_TRUE(Has(wolf.substr(wolf.find("\"slot1\"")), "weapon_pipe")) << wolf;
    EXPECT_TRUE(Has(ListAfter(Location(wolf, "l2_forest"), "characters"), "WolfInForest")) << wolf;
    // Out of the cell, on the way to the field: the three sprouts in the bag.
    const std::string jail = run.SaveState("plantingOnSwamp");
    EXPECT_TRUE(Has(jail, "\"location\": \"l1_vilage\"")) << jail;
    EXPECT_TRUE(Has(jail, "\"jumpPoint\": 1,")) << jail;
    EXPECT_TRUE(Has(jail, "\"phase\": 5,")) << jail;
    const std::string bag = ListAfter(jail, "bag");
    EXPECT_TRUE(Has(bag, "nouse_sprouts_food_start_game") && Has(bag, "\"c\": 3")) << jail;
    // Planted: the bag empty again, three crops in the field, the raider on his way, the
    // commandant still in the cave.
    const std::string planted = run.SaveState("afterPlanting");
    EXPECT_TRUE(Has(planted, "\"location\": \"l1_vilage\"")) << planted;
    EXPECT_TRUE(Has(planted, "\"phase\": 6,")) << planted;
    EXPECT_TRUE(Has(planted, "\"bag\": []")) << planted;
    const std::string village = Location(planted, "l1_vilage");
    EXPECT_TRUE(Has(village, "\"plantCount\": 3,")) << village;
    EXPECT_TRUE(Has(ListAfter(village, "characters"), "npc_people_enemy_planting")) << village;
    EXPECT_TRUE(Has(ListAfter(Location(planted, "l5_cave"), "characters"), "npc_people_comendant"))
        << planted;
}

TEST_F(ChapterOne, FromTheMenusNewGameThePlayerWakesHealsTakesUpThePipeAndMeetsTheWolf) {
    ASSERT_EQ(Play({"chapter1.script"}), 0) << "the log above names the script line that failed";
    const std::string state = State();
    EXPECT_TRUE(Has(state, "\"location\": \"l2_forest\"")) << state;
    EXPECT_TRUE(Has(state, "\"phase\": 2,")) << "healed and armed\n" << state;
    const size_t slot1 = state.find("\"slot1\": {");
    ASSERT_NE(slot1, std::string::npos) << "nothing in hand\n" << state;
    EXPECT_TRUE(Has(state.substr(slot1, state.find('}', slot1) - slot1), "weapon_pipe")) << state;
    EXPECT_TRUE(Has(state, "\"bag\": []")) << "the bandage was used, the pipe is in hand\n" << state;
    EXPECT_TRUE(Has(state, "\"itemCount\": 0,")) << "both were taken off the ground\n" << state;
}

TEST_F(ChapterOne, ThePlayerKillsTheWolfIsJailedAtTheCampPlantsItsFieldAndIsSentToTheTrader) {
    ASSERT_EQ(Play(ChapterOneParts()), 0) << "the log above names the script line that failed";
    ExpectTheSavesOfTheWayToTheCamp(*this);
    EXPECT_EQ(Events("fail"), 0);
}

TEST_F(ChapterOne, ThePlayerWhoDiesInTheWolfFightContinuesFromTheDeathScreenAndPlaysOn) {
    std::vector<std::string> parts = ChapterOneParts();
    const auto wolf = std::find(parts.begin(), parts.end(), "chapter1-2-wolf.script");
    ASSERT_NE(wolf, parts.end());
    parts.insert(wolf, "chapter1-2-dies.script");
    ASSERT_EQ(Play(parts), 0) << "the log above names the script line that failed";
    EXPECT_EQ(Events("fail"), 1) << "he died once";
    ExpectTheSavesOfTheWayToTheCamp(*this);
}

// The chapter's parts in the order they are played, one a line.
std::vector<std::string> ChapterOneParts() {
    return {
        "chapter1.script",        // the menu's New game, the wake-up, the bandage and the pipe
        "chapter1-2-wolf.script", // the wolf, the way to the village
        "chapter1-3-camp.script", // the blackout, the cell, the field, back to the commandant
    };
}

} // namespace
