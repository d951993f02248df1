// Sleeping in the shipped locations: the display's sleep button comes up where the player stands by
// a bed of each location and nowhere else, and pressing it in the camp's barracks lets the night pass.
#include "tests/world/OpenLocation.h"

#include "core/WallClock.h"
#include "engine/ui/Button.h"
#include "player/PlayerStats.h"
#include "player/SleepManager.h"
#include "ui/GameUIManager.h"
#include "world/GameTimeManager.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace Duskvane;

// One spot on a location's ground plane, with whether sleep is offered there; the height is looked
// up by the test, and `what` serves the failure message.
struct Bed {
    const char* scene;
    float x, z;
    bool offered;
    const char* what;
};

// GoogleTest finds this by the argument's type, so it has to stay in Bed's namespace; without it a
// failing case would be printed as raw bytes.
void PrintTo(const Bed& b, std::ostream* os) {
    *os << b.scene << ": " << b.what;
}

class SleepingPlaces : public ::testing::TestWithParam<Bed> {};

// Asks for the button as the player sees it, with its parents switched on too. A missing display
// or button counts as not shown, so the case of the camp's square would also pass without them.
bool SleepButtonShown() {
    const GameUIManager* ui = GameUIManager::Instance();
    return ui && ui->sleepButton && ui->sleepButton->GetGameObject().ActiveInHierarchy();
}

// The player is put down on the ground at the spot, and ten frames give the zone time to notice
// him before the button is read.
TEST_P(SleepingPlaces, TheSleepButtonComesUpOnlyByABed) {
    const Bed& bed = GetParam();
    DuskvaneTest::Location location(bed.scene);
    ASSERT_TRUE(location.loaded);
    location.PutPlayer(location.OnGround(bed.x, bed.z));
    location.Frames(10);
    EXPECT_EQ(SleepButtonShown(), bed.offered);
}

INSTANTIATE_TEST_SUITE_P(Locations, SleepingPlaces,
                         ::testing::Values(Bed{"l1_vilage", 80, 248.6f, true,
                                               "the door of the camp's barracks"},
                                           Bed{"l1_vilage", 107.5f, 220, true, "beside the healer's house"},
                                           Bed{"l1_vilage", 110, 240, false, "the camp's square"},
                                           Bed{"l2_forest", 151, 203, true, "the hunter's cache"},
                                           Bed{"l3_swamp", 145, 254.5f, true, "the fisherman's hut"},
                                           Bed{"l4_sawmill", 125, 140, true, "the bunkhouse"},
                                           Bed{"l5_cave", -16, 12, true, "the jail cell"}));

TEST(SleepingInTheCamp, PressingTheButtonByTheBarracksLetsTheNightPass) {
    // Declared before the location, so it is in place while the scene loads and is destroyed after
    // it.
    ManualWallClock wallClock;
    DuskvaneTest::Location location("l1_vilage");
    ASSERT_TRUE(location.loaded);
    PlayerStats* stats = PlayerStats::Instance();
    GameTimeManager* clock = GameTimeManager::Instance();
    SleepManager* sleep = SleepManager::Instance();
    ASSERT_TRUE(stats && clock && sleep);
    // Low enough that the 50 points of a night show in full, 40 to 90, without meeting the maximum
    // of 100.
    stats->SetHealth(40);
    location.PutPlayer(location.OnGround(80, 248.6f));
    location.Frames(10);
    ASSERT_TRUE(SleepButtonShown());

    const DateTime evening = clock->GameTime();
    // Goes through the button's own event, so the wiring of the shipped display is tested along
    // with the sleep.
    GameUIManager::Instance()->sleepButton->onClick.Invoke();
    EXPECT_TRUE(sleep->IsSleep());
    EXPECT_FALSE(SleepButtonShown());
    // A tenth of a second past the end, so rounding can't leave the sleep unfinished. The cast is
    // needed because a duration in fractional seconds doesn't convert by itself to the clock's
    // whole ticks.
    wallClock.Advance(std::chrono::duration_cast<WallClock::Clock::duration>(
        std::chrono::duration<double>(sleep->sleepLength + 0.1)));
    location.Frames(2);
    EXPECT_FALSE(sleep->IsSleep());
    EXPECT_EQ(clock->GameTime().SecondsSince(evening), 8 * 3600);
    EXPECT_EQ(stats->Health(), 90);
}

} // namespace
