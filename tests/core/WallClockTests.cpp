// The wall clock in use: the system's, or a test's manual clock for as long as it lives.
#include "core/DateTime.h"
#include "core/WallClock.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

using Duskvane::ManualWallClock;
using Duskvane::WallClock;
using namespace std::chrono_literals;

TEST(WallClock, AManualClockIsReadWhileItLivesAndNestedOnesGiveBackTheOneBefore) {
    const WallClock::TimePoint start(1000h);
    {
        ManualWallClock outer(start);
        EXPECT_EQ(WallClock::Now(), start);
        outer.Advance(90s);
        EXPECT_EQ(WallClock::Now(), start + 90s) << "stands still until moved";
        {
            ManualWallClock inner(start - 24h);
            EXPECT_EQ(WallClock::Now(), start - 24h);
        }
        EXPECT_EQ(WallClock::Now(), start + 90s) << "the outer clock is back";
    }
    // The system's clock again: it moves on from the present, far from the manual readings.
    EXPECT_GT(WallClock::Now(), start + 24h * 365 * 40);
}

TEST(WallClock, TheLocalTimeNowIsTheLocalTimeOfTheClockInUse) {
    ManualWallClock clock(std::chrono::system_clock::from_time_t(86400 * 400));
    EXPECT_EQ(Duskvane::DateTime::LocalNow(), Duskvane::DateTime::Local(clock.now));
}

} // namespace
