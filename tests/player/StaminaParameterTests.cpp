// The run meter's figures: the full length and refill by stamina, draining while running, the
// clamp at both ends, and the tenth of the full length a stopped run needs to start again.
#include "player/StaminaParameter.h"

#include <gtest/gtest.h>

namespace {

using Duskvane::Player::StaminaParameter;

// Between stamina 0 and 1 the figures grow evenly: at 0.5 the full run is 8 + 0.5 x 12 = 14
// seconds, the refill 0.3 + 0.5 x 0.2 = 0.4 a second, and the restart point a tenth of 14. Stamina
// 1.5 gives the same figures as 1.
TEST(StaminaParameter, FullLengthRefillAndRestartPointFollowStamina) {
    struct Case {
        float stamina, fullRun, refillPerSecond, restartAt;
    } cases[] = {{0, 8, 0.3f, 0.8f}, {0.5f, 14, 0.4f, 1.4f}, {1, 20, 0.5f, 2.0f}, {1.5f, 20, 0.5f, 2.0f}};
    for (const Case& c : cases) {
        StaminaParameter meter;
        meter.SetStaminaWithoutNotify(c.stamina);
        EXPECT_FLOAT_EQ(meter.GetCurrentRunDuration(), c.fullRun) << c.stamina;
        // A new meter is empty, so one second of rest leaves exactly the refill of a second in it.
        meter.Step(1.0f, false);
        EXPECT_FLOAT_EQ(meter.RunDurationLeft(), c.refillPerSecond) << c.stamina;
        // A hundredth below the point is refused, the point itself is accepted.
        meter.SetRunDurationLeftWithoutNotify(c.restartAt - 0.01f);
        EXPECT_FALSE(meter.IsRunningCulldownReached()) << c.stamina;
        meter.SetRunDurationLeftWithoutNotify(c.restartAt);
        EXPECT_TRUE(meter.IsRunningCulldownReached()) << c.stamina;
    }
}

// The second step would take 0.6 from the 0.4 left, so it ends at 0 and running is no longer
// available.
TEST(StaminaParameter, RunningDrainsToZeroAndStopsThereThenRefillsToTheFullLength) {
    StaminaParameter meter;
    int changes = 0;
    meter.OnRunDurationChanged.Add([&] { ++changes; });
    meter.SetStamina(0.5f);
    meter.SetRunDurationLeft(1.0f);
    meter.Step(0.6f, true);
    EXPECT_FLOAT_EQ(meter.RunDurationLeft(), 0.4f);
    EXPECT_TRUE(meter.IsRunningAvailable());
    meter.Step(0.6f, true);
    EXPECT_EQ(meter.RunDurationLeft(), 0.0f) << "clamped, not negative";
    EXPECT_FALSE(meter.IsRunningAvailable());
    // Forty seconds at 0.4 would make 16, which is enough to run into the limit of 14.
    for (int i = 0; i < 40; ++i)
        meter.Step(1.0f, false);
    EXPECT_FLOAT_EQ(meter.RunDurationLeft(), 14.0f) << "never beyond the full length";
    const int atFull = changes;
    meter.Step(1.0f, false);
    EXPECT_EQ(changes, atFull) << "a full meter is left alone";
    meter.SetRunDurationLeft(100);
    EXPECT_FLOAT_EQ(meter.RunDurationLeft(), 14.0f);
}

// Each of the three calls is announced once, also where the value kept differs from the one
// passed.
TEST(StaminaParameter, StaminaIsClampedAndAnnounced) {
    StaminaParameter meter;
    int changes = 0;
    meter.OnStaminaChanged.Add([&] { ++changes; });
    for (auto [set, kept] : {std::pair{1.3f, 1.0f}, {-0.2f, 0.0f}, {0.25f, 0.25f}}) {
        meter.SetStamina(set);
        EXPECT_FLOAT_EQ(meter.Stamina(), kept) << set;
    }
    EXPECT_EQ(changes, 3);
}

} // namespace
