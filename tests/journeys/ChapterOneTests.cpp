// Chapter one played headless from the menu's New game by scripts a player's hands would follow
// (tests/journeys/chapter1*.script, played one after the other as one run): the state the run
// ends in and what its named saves hold.
#include "app/GameApp.h"
#include "core/WallClock.h"
#include "engine/core/Time.h"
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

/// The wall clock of a run at a fixed frame time: it moves on with the frames, so that what the
/// game times in real seconds (a sleep) lasts as many frames on every machine.
class FrameWallClock final : public WallClock {
public:
    FrameWallClock() : previous(Use(this)) {}
    ~FrameWallClock() override { Use(previous); }
    FrameWallClock(const FrameWallClock&) = delete;
    FrameWallClock& operator=(const FrameWallClock&) = delete;
    TimePoint Read() const override {
        return start + std::chrono::duration_cast<Clock::duration>(
                           std::chrono::duration<double>(dv::Time::UnscaledTime()));
    }

private:
    TimePoint start = Clock::now();
    const WallClock* previous;
};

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
    /// Plays the parts one after the other, headless, from the menu; the game's exit status.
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
    FrameWallClock clock;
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

std::vector<std::string> WayToTheCampParts();
std::vector<std::string> VillageParts();
std::vector<std::string> ChapterOneParts();

/// The entry of the character `id` in a list of characters of a summary, up to its closing brace.
std::string CharacterIn(const std::string& characters, const std::string& id) {
    const size_t at = characters.find("\"" + id + "\"");
    return at == std::string::npos ? std::string() : characters.substr(at, characters.find('}', at) - at);
}

/// What the checkpoints of the village's stretch hold, from the trader's errand to the report.
void ExpectTheSavesOfTheVillage(const ChapterOne& run) {
    // The trader's errand taken: the photo and the record still wait in their chests.
    const std::string errand = run.SaveState("findingTraderItems");
    EXPECT_TRUE(Has(errand, "\"location\": \"l1_vilage\"")) << errand;
    EXPECT_TRUE(Has(errand, "\"phase\": 10,")) << errand;
    EXPECT_FALSE(Has(ListAfter(errand, "bag"), "nouse_photo_quest")) << errand;
    EXPECT_TRUE(Has(errand.substr(errand.find("\"slot1\"")), "weapon_pipe")) << errand;
    // Off to the forest: the patrol went along, out of the camp.
    const std::string forest = run.SaveState("killForestMonsters");
    EXPECT_TRUE(Has(forest, "\"location\": \"l2_forest\"")) << forest;
    EXPECT_TRUE(Has(forest, "\"phase\": 13,")) << forest;
    EXPECT_TRUE(
        CharacterIn(ListAfter(Location(forest, "l1_vilage"), "characters"), "npc_people_forest_captain")
            .empty())
        << forest;
    // Back in the camp: the trader has his things, the captain stands there again and the
    // commandant has the next errand.
    const std::string report = run.SaveState("speakWithCommendantAfterKillMonsters");
    EXPECT_TRUE(Has(report, "\"location\": \"l1_vilage\"")) << report;
    EXPECT_TRUE(Has(report, "\"phase\": 16,")) << report;
    const std::string bag = ListAfter(report, "bag");
    EXPECT_FALSE(Has(bag, "nouse_photo_quest") || Has(bag, "nouse_music_quest")) << report;
    const std::string camp = ListAfter(Location(report, "l1_vilage"), "characters");
    EXPECT_TRUE(Has(CharacterIn(camp, "npc_people_comendant"), "\"dialogPhase\": 5,")) << camp;
    EXPECT_TRUE(Has(CharacterIn(camp, "npc_people_forest_captain"), "\"dialogPhase\": 3,")) << camp;
}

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

TEST_F(ChapterOne, FromTheMenusNewGameThePlayerPlaysThroughToTheCommandantsReportWithThePatrolsSurvivors) {
    ASSERT_EQ(Play(ChapterOneParts()), 0) << "the log above names the script line that failed";
    const std::string state = State();
    EXPECT_TRUE(Has(state, "\"location\": \"l1_vilage\"")) << state;
    EXPECT_TRUE(Has(state, "\"phase\": 16,")) << state;
    EXPECT_TRUE(Has(state, "\"money\": 0,")) << "the trader's pay went on his bandages\n" << state;
    ExpectTheSavesOfTheWayToTheCamp(*this);
    ExpectTheSavesOfTheVillage(*this);
    EXPECT_EQ(Events("fail"), 0);
}

TEST_F(ChapterOne, ThePlayerWhoDiesInTheWolfFightContinuesFromTheDeathScreenAndPlaysOn) {
    // The whole chapter again, with a death before the wolf falls: what the continue loads must
    // carry him through the rest as if he had never died.
    std::vector<std::string> parts = ChapterOneParts();
    const auto wolf = std::find(parts.begin(), parts.end(), "chapter1-2-wolf.script");
    ASSERT_NE(wolf, parts.end());
    parts.insert(wolf, "chapter1-2-dies.script");
    ASSERT_EQ(Play(parts), 0) << "the log above names the script line that failed";
    EXPECT_EQ(Events("fail"), 1) << "he died once";
    const std::string state = State();
    EXPECT_TRUE(Has(state, "\"location\": \"l1_vilage\"")) << state;
    EXPECT_TRUE(Has(state, "\"phase\": 16,")) << state;
    ExpectTheSavesOfTheWayToTheCamp(*this);
    ExpectTheSavesOfTheVillage(*this);
}

// The chapter's parts in the order they are played, one a line.
std::vector<std::string> WayToTheCampParts() {
    return {
        "chapter1.script",        // the menu's New game, the wake-up, the bandage and the pipe
        "chapter1-2-wolf.script", // the wolf, the way to the village
        "chapter1-3-camp.script", // the blackout, the cell, the field, back to the commandant
    };
}

// The village's stretch, from the arrival in the camp to the report after the patrol's fight.
std::vector<std::string> VillageParts() {
    return {
        "chapter1-5-trader.script", // the trader, his things in the chests outside the camp
        "chapter1-6-patrol.script", // the commandant, the patrol and its fight, the report
    };
}

std::vector<std::string> ChapterOneParts() {
    std::vector<std::string> parts = WayToTheCampParts();
    const std::vector<std::string> village = VillageParts();
    parts.insert(parts.end(), village.begin(), village.end());
    return parts;
}

} // namespace
