// The day cycle as the window shows it: the test ground at four times of day, the picture (sky and
// ground each) darker from noon to the evening to midnight, and the morning warmer than noon.
#include "tests/frontend/PictureProbe.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sys/wait.h>

namespace {

namespace fs = std::filesystem;
using dv::test::Average;

class DayLook : public ::testing::Test {
protected:
    void SetUp() override {
        dv::test::UseOffscreenDriverWithoutDisplay();
        dir = fs::temp_directory_path() / ("duskvane-daylook-test-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    /// The last frame of a short run of the scene; null when there is no window (skipped then).
    std::shared_ptr<dv::Texture2D> Shot(const std::string& scene) {
        const fs::path shot = dir / (scene + ".png");
        const std::string command = std::string("'") + DUSKVANE_GAME + "' --data-dir '" + dir.string() +
                                    "' --scene " + scene +
                                    " --frames 12 --fixed-dt 0.0166667 --screenshot '" + shot.string() +
                                    "' > '" + (dir / "out.txt").string() + "' 2>&1";
        const int status = std::system(command.c_str());
        const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        if (code == 3) return nullptr;
        EXPECT_EQ(code, 0) << scene;
        return dv::Texture2D::Load(shot);
    }

    fs::path dir;
};

TEST_F(DayLook, NoonIsBrighterThanTheEveningAndTheEveningThanMidnight) {
    auto morning = Shot("DayLook0600"), noon = Shot("DayLook1200"), evening = Shot("DayLook1900"),
         midnight = Shot("DayLook0000");
    if (!noon) GTEST_SKIP() << "no display for the game window";
    ASSERT_TRUE(morning && evening && midnight);
    struct Region {
        const char* name;
        float x0, y0, x1, y1;
    } regions[] = {
        {"sky", 0.1f, 0.75f, 0.9f, 0.98f}, {"ground", 0.1f, 0.02f, 0.9f, 0.25f}, {"whole", 0, 0, 1, 1}};
    for (const Region& r : regions) {
        const auto m = Average(*morning, r.x0, r.y0, r.x1, r.y1), n = Average(*noon, r.x0, r.y0, r.x1, r.y1);
        const auto e = Average(*evening, r.x0, r.y0, r.x1, r.y1),
                   d = Average(*midnight, r.x0, r.y0, r.x1, r.y1);
        EXPECT_GT(n.Brightness(), e.Brightness() + 10) << r.name << ": noon " << n << ", evening " << e;
        EXPECT_GT(e.Brightness(), d.Brightness() + 10) << r.name << ": evening " << e << ", midnight " << d;
        EXPECT_GT(m.Brightness(), d.Brightness() + 10) << r.name << ": morning " << m << ", midnight " << d;
    }
    const auto skyMorning = Average(*morning, 0.1f, 0.75f, 0.9f, 0.98f),
               skyNoon = Average(*noon, 0.1f, 0.75f, 0.9f, 0.98f);
    EXPECT_GT(skyMorning.r - skyMorning.b, skyNoon.r - skyNoon.b) << "a warm dawn sky, a blue noon one";
}

} // namespace
