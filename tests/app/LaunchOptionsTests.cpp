// The command line: values that are refused before anything runs, and a data directory the player
// named that cannot be used, which must stop the game rather than hide its saves elsewhere.
#include "app/GameApp.h"

#include "engine/platform/Paths.h"
#include "tests/engine/platform/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

namespace fs = std::filesystem;

// Covers both ways a value can be absent: an empty string after the option, and nothing after it
// at all. Each must be refused with that option's own message, even when a valid option such as
// "--headless" follows. The message is matched as a part of the error, so text around it may
// change.
TEST(LaunchOptions, AnEmptyValueIsAnErrorNotTheDefault) {
    const struct {
        std::vector<std::string> args;
        const char* error;
    } cases[] = {
        {{"--headless", "--scene", ""}, "--scene needs a scene name"},
        {{"--data-dir", "", "--headless"}, "--data-dir needs a directory"},
        {{"--script", ""}, "--script needs a file"},
        {{"--screenshot", ""}, "--screenshot needs a file"},
        {{"--scene"}, "--scene needs a scene name"},
        {{"--load-savegame"}, "--load-savegame needs a file"},
        {{"--load-savegame", "", "--headless"}, "--load-savegame needs a file"},
        {{"--dump-state", ""}, "--dump-state needs a file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error);
        std::string error;
        EXPECT_FALSE(Duskvane::ParseLaunchOptions(c.args, error));
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
    // The counterpart to the refusals: a filled-in value passes and arrives unchanged, so a parser
    // that refused everything would fail here.
    std::string error;
    const auto options = Duskvane::ParseLaunchOptions({"--scene", "Sandbox"}, error);
    ASSERT_TRUE(options) << error;
    EXPECT_EQ(options->scene, "Sandbox");
}

// The refused rows are a lone number, a missing height, a missing width, a size too small, one too
// large and a negative one. As 320x240 passes and 100x100 does not, the lower limit lies between
// them; its exact value is not pinned here.
TEST(LaunchOptions, TheWindowSizeIsTwoNumbersWithinTheScreensTheGameSupports) {
    const struct {
        const char* value;
        bool accepted;
        int width, height;
    } cases[] = {{"1920x1080", true, 1920, 1080}, {"320x240", true, 320, 240}, {"1920", false, 0, 0},
                 {"1920x", false, 0, 0},          {"x1080", false, 0, 0},      {"100x100", false, 0, 0},
                 {"99999x1080", false, 0, 0},     {"-1920x1080", false, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        std::string error;
        const auto options = Duskvane::ParseLaunchOptions({"--window", c.value}, error);
        // An assertion that ends the test, because the size checks below read through options and
        // need it to hold a value.
        ASSERT_EQ(bool(options), c.accepted) << error;
        if (!c.accepted) {
            EXPECT_NE(error.find("--window needs a size"), std::string::npos) << error;
            continue;
        }
        EXPECT_EQ(options->windowWidth, c.width);
        EXPECT_EQ(options->windowHeight, c.height);
    }
}

// The accepted rows choose one way to start; the refused ones pair two ways, or pair one with
// "--scene". In a refused row the last three columns are placeholders that are not compared.
TEST(LaunchOptions, OneOptionChoosesTheGameToStartAndItsSaveChoosesTheScene) {
    const struct {
        std::vector<std::string> args;
        const char* error; ///< null: accepted
        bool newGame, skipMenu;
        const char* save;
    } cases[] = {
        {{"--new-game", "--headless"}, nullptr, true, false, ""},
        {{"--skip-menu"}, nullptr, false, true, ""},
        {{"--load-savegame", "my save.xml", "--dump-state", "out.json"},
         nullptr,
         false,
         false,
         "my save.xml"},
        {{"--new-game", "--skip-menu"}, "give one", false, false, ""},
        {{"--load-savegame", "a.xml", "--new-game"}, "give one", false, false, ""},
        {{"--skip-menu", "--load-savegame", "a.xml"}, "give one", false, false, ""},
        {{"--new-game", "--scene", "l3_swamp"}, "--scene cannot go with", false, false, ""},
        {{"--scene", "Sandbox", "--skip-menu"}, "--scene cannot go with", false, false, ""},
    };
    for (const auto& c : cases) {
        // The arguments label the row, since the error is null in accepted rows and "give one" is
        // shared by several others.
        SCOPED_TRACE(testing::PrintToString(c.args));
        std::string error;
        const auto options = Duskvane::ParseLaunchOptions(c.args, error);
        if (c.error) {
            EXPECT_FALSE(options);
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
            continue;
        }
        ASSERT_TRUE(options) << error;
        // All three fields are compared, so a choice must set its own and leave the others alone:
        // "--skip-menu" gives newGame false, skipMenu true and an empty save name.
        EXPECT_EQ(options->newGame, c.newGame);
        EXPECT_EQ(options->skipMenu, c.skipMenu);
        EXPECT_EQ(options->loadSaveGame, c.save);
    }
    std::string error;
    const auto options = Duskvane::ParseLaunchOptions({"--dump-state", "state.json"}, error);
    ASSERT_TRUE(options) << error;
    EXPECT_EQ(options->dumpState, "state.json")
        << "a dump of the scene the run starts in needs no game option";
}

// Tries a path that is itself a regular file and one that lies beneath that file; neither can
// serve as a directory. The run must return 2 and name the refused path on the error stream.
TEST(LaunchOptions, ADataDirectoryThatCannotBeUsedStopsTheGame) {
    TempDir temp;
    std::ofstream(temp / "file") << "not a directory";
    for (const fs::path& dir : {temp / "file", temp / "file" / "under"}) {
        SCOPED_TRACE(dir.string());
        Duskvane::LaunchOptions options;
        // Headless and limited to one frame, so the test stays short even if the game should start
        // after all.
        options.headless = true;
        options.frames = 1;
        options.dataDir = dir.string();
        // Capturing starts before the run and ends when the text is fetched, so each path needs
        // its own capture.
        testing::internal::CaptureStderr();
        EXPECT_EQ(Duskvane::RunGame(options), 2);
        const std::string errors = testing::internal::GetCapturedStderr();
        EXPECT_NE(errors.find(dir.string()), std::string::npos) << errors;
    }
    // The refusal must also leave the file in place, not replace it with a directory.
    EXPECT_TRUE(fs::is_regular_file(temp / "file"));
    // The runs above were given this test's own paths; the reset keeps later tests in the same
    // process from inheriting them.
    dv::Paths::ResetForTests();
}

} // namespace
