// The game itself, in its window, playing a script over the front end's test scene.
#include "tests/frontend/PictureProbe.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sys/wait.h>

namespace {

namespace fs = std::filesystem;
using dv::Texture2D;
using dv::test::Average;
using dv::test::AverageAround;

class GameWindow : public ::testing::Test {
protected:
    void SetUp() override {
        dv::test::UseOffscreenDriverWithoutDisplay();
        dir = fs::temp_directory_path() / ("duskvane-window-test-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    /// Runs the game with `arguments`; the exit status, or -1 when it did not exit normally.
    int RunGame(const std::string& arguments) {
        const std::string command = std::string("'") + DUSKVANE_GAME + "' --data-dir '" + dir.string() +
                                    "' " + arguments + " > '" + (dir / "out.txt").string() + "' 2>&1";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string Output() const {
        std::ifstream in(dir / "out.txt");
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    fs::path dir;
};

TEST_F(GameWindow, ShowsSkyAboveGroundAndTheButtonTurnsGreenWhenClicked) {
    const fs::path before = dir / "before.png", after = dir / "after.png", end = dir / "end.png";
    {
        std::ofstream script(dir / "press.txt");
        script << "5 screenshot " << before.string() << "\n"
               << "10 click Canvas/Button\n"
               << "20 screenshot " << after.string() << "\n";
    }
    const int status = RunGame("--scene RenderTest --frames 24 --fixed-dt 0.0166667 --script '" +
                               (dir / "press.txt").string() + "' --screenshot '" + end.string() + "'");
    if (status == 3) GTEST_SKIP() << "no display for the game window: " << Output();
    ASSERT_EQ(status, 0) << Output();

    auto first = Texture2D::Load(before), second = Texture2D::Load(after), last = Texture2D::Load(end);
    ASSERT_TRUE(first && second && last) << Output();
    EXPECT_EQ(first->Width(), 1280);
    EXPECT_EQ(first->Height(), 720);
    EXPECT_EQ(last->Width(), 1280);

    // The sky above the horizon (right of the interface panel) and the ground near the bottom.
    const auto sky = Average(*first, 0.55f, 0.80f, 0.95f, 0.97f);
    const auto ground = Average(*first, 0.05f, 0.02f, 0.45f, 0.15f);
    EXPECT_TRUE(sky.Bluish()) << sky;
    EXPECT_TRUE(ground.Greenish()) << ground;
    EXPECT_GT(sky.DistanceTo(ground), 80) << sky << " vs " << ground;

    // The button (bottom right, 260 x 68, 32 from the corner) before and after the click.
    const int bx = 1280 - 32 - 40, by = 32 + 12; // inside it, clear of its caption
    const auto idle = AverageAround(*first, bx, by, 4), pressed = AverageAround(*second, bx, by, 4);
    EXPECT_TRUE(idle.Bluish()) << idle;
    EXPECT_TRUE(pressed.Greenish()) << pressed;
    // The rest of the picture did not move: the world is still, only the turning objects turn.
    EXPECT_LT(
        Average(*first, 0.55f, 0.80f, 0.95f, 0.97f).DistanceTo(Average(*second, 0.55f, 0.80f, 0.95f, 0.97f)),
        3);
}

TEST_F(GameWindow, RefusesAScreenshotOfAHeadlessRunAndABrokenScript) {
    EXPECT_EQ(RunGame("--headless --frames 2 --screenshot '" + (dir / "x.png").string() + "'"), 2);
    EXPECT_NE(Output().find("--screenshot needs the window"), std::string::npos) << Output();
    {
        std::ofstream script(dir / "bad.txt");
        script << "5 jump\n";
    }
    EXPECT_EQ(RunGame("--headless --frames 2 --script '" + (dir / "bad.txt").string() + "'"), 2) << Output();
    EXPECT_NE(Output().find("bad.txt"), std::string::npos) << Output();
}

} // namespace
