// Chapter one played headless from the menu's New game by scripts a player's hands would follow
// (tests/journeys/chapter1.script): the state the run ends in.
#include "app/GameApp.h"
#include "engine/platform/Paths.h"

#include <gtest/gtest.h>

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
protected:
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
    fs::path dir;
};

bool Has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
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

} // namespace
