// Chapter one played headless from the menu's New game by the script a player's hands would
// follow (tests/journeys/chapter1.script), the game's state checked when it ends.
#include "app/GameApp.h"
#include "engine/platform/Paths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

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
    /// Runs the game headless with the script; its exit status.
    int Play(const std::string& script) {
        Duskvane::LaunchOptions options;
        options.headless = true;
        options.fixedDt = 1.0 / 60;
        options.seed = 1;
        options.frames = 60 * 60 * 10; // a bound, never reached by a script that quits
        options.dataDir = dir.string();
        options.script = std::string(DUSKVANE_JOURNEYS) + "/" + script;
        options.dumpState = (dir / "state.json").string();
        return Duskvane::RunGame(options);
    }
    std::string State() const {
        std::ifstream in(dir / "state.json");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    fs::path dir;
};

TEST_F(ChapterOne, FromTheMenusNewGameThePlayerWakesAndPicksUpTheBandageAndThePipe) {
    ASSERT_EQ(Play("chapter1.script"), 0) << "see the log above for the script line that failed";
    const std::string state = State();
    EXPECT_NE(state.find("\"location\": \"l2_forest\""), std::string::npos) << state;
    EXPECT_NE(state.find("\"phase\": 0,"), std::string::npos) << state;
    const size_t bag = state.find("\"bag\": [");
    ASSERT_NE(bag, std::string::npos) << state;
    const std::string inBag = state.substr(bag, state.find(']', bag) - bag);
    EXPECT_NE(inBag.find("bangage"), std::string::npos) << inBag;
    EXPECT_NE(inBag.find("weapon_pipe"), std::string::npos) << inBag;
    EXPECT_NE(state.find("\"itemCount\": 0,"), std::string::npos) << "both were taken off the ground\n"
                                                                  << state;
}

} // namespace
