/*
 * Runs an FpsTracker in an engine that is stepped by hand and checks the "fps" events that arrive
 * at a recording service. Time is simulated in steps of 1/40 second, so minutes of play pass
 * without waiting. The fixture redirects settings to a temporary directory and initialises
 * analytics before it adds the tracker.
 */
#include "services/FpsTracker.h"

#include "core/GameSettings.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Preferences.h"
#include "services/AnalyticsEventsHelper.h"
#include "tests/engine/platform/ScopedEnv.h"
#include "tests/engine/platform/TempDir.h"
#include "tests/services/AnalyticsTestSupport.h"

#include <gtest/gtest.h>

using Duskvane::AnalyticsEventsHelper;
using Duskvane::FpsTracker;
using DuskvaneTest::RecordingAnalyticsService;

namespace {

// A game scene running at a steady 40 frames a second, with the quality set to Middle.
class FpsTracking : public ::testing::Test {
protected:
    FpsTracking()
        : config("DUSKVANE_CONFIG_DIR", dir.path.string()), data("DUSKVANE_DATA_DIR", dir.path.string()) {
        dv::Paths::ResetForTests();
        dv::Preferences::ResetInstanceForTests();
        Duskvane::GameSettings::SetQualityLevel(Duskvane::TypeQualityLevel::Middle);
        AnalyticsEventsHelper::ResetForTests();
        AnalyticsEventsHelper::InitializeWith(DuskvaneTest::FinishedCheck(analytics));
        tracker = engine.ActiveScene().CreateGameObject("Fps")->AddComponent<FpsTracker>();
    }
    // This body runs before the members are destroyed, so the directory and the engine still exist
    // during the resets. Clear drops the handlers of a static event, which would otherwise carry
    // over into the next test.
    ~FpsTracking() override {
        AnalyticsEventsHelper::ResetForTests();
        dv::Preferences::ResetInstanceForTests();
        dv::Paths::ResetForTests();
        Duskvane::GameSettings::OnQualityLevelChanged().Clear();
    }
    void Run(double seconds) {
        // Adding 0.5 rounds to the nearest whole step, so a product just below a whole number
        // loses none: 88.5 seconds are 3540 steps.
        for (int i = 0; i < int(seconds * 40 + 0.5); ++i)
            engine.Step(1.0 / 40);
    }

    // Comes before config and data, which take its path when they are built.
    TempDir dir;
    ScopedEnv config;
    ScopedEnv data;
    std::shared_ptr<RecordingAnalyticsService> analytics = std::make_shared<RecordingAnalyticsService>();
    dv::Engine engine;
    FpsTracker* tracker = nullptr;
};

TEST_F(FpsTracking, SendsTheAverageRateAndQualityEvery90SecondsOfGameTime) {
    Run(1);
    EXPECT_EQ(FpsTracker::Instance(), tracker);
    EXPECT_EQ(tracker->CurrentFps(), 40);
    // 1 + 88.5 = 89.5 seconds, just short of the limit; the next second crosses it.
    Run(88.5);
    EXPECT_TRUE(analytics->events.empty());
    Run(1);
    ASSERT_EQ(analytics->EventNames(), std::vector<std::string>{"fps"});
    EXPECT_EQ(std::get<double>(analytics->events[0].Find("c")->value), 40.0);
    EXPECT_EQ(analytics->events[0].Text("l"), "Middle");
}

TEST_F(FpsTracking, AFrozenGameSendsNothing) {
    Run(45);
    dv::Time::SetTimeScale(0);
    // 4000 steps at time scale 0 add no game time. Only 45 + 46 = 91 seconds count, enough for one
    // event.
    Run(100);
    dv::Time::SetTimeScale(1);
    EXPECT_TRUE(analytics->events.empty());
    Run(46);
    EXPECT_EQ(analytics->events.size(), 1u) << "the 90 seconds count game time only";
}

} // namespace
