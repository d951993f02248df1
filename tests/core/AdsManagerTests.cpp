// Rewarded advertisements: nothing is ready without one from the kit, a reward comes only from a
// watched advertisement, and an error of the kit or of the reward never reaches the game.
#include "core/AdsManager.h"

#include "tests/core/FakeRewardedAd.h"
#include "tests/services/AnalyticsTestSupport.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using Duskvane::AdsManager;
using DuskvaneTest::FakeRewardedAd;

class Ads : public ::testing::Test {
protected:
    // The advertisement is held statically by AdsManager and outlives the fixture; left in place,
    // it would make the next test start with one already available.
    void TearDown() override { AdsManager::SetRewardedAd(nullptr); }

    DuskvaneTest::LogCapture log;
    int rewards = 0;
};

TEST_F(Ads, WithoutAReadyAdvertisementNothingShowsAndNoRewardIsGiven) {
    EXPECT_FALSE(AdsManager::IsRewardedAvailable()) << "no kit handed one in";
    EXPECT_FALSE(AdsManager::ShowRewarded([&] { ++rewards; }));

    // The second way to have nothing: an advertisement exists but says it is not ready, so it must
    // not even be asked to show.
    auto ad = FakeRewardedAd::Install();
    ad->ready = false;
    EXPECT_FALSE(AdsManager::IsRewardedAvailable());
    EXPECT_FALSE(AdsManager::ShowRewarded([&] { ++rewards; }));
    EXPECT_EQ(ad->shown, 0);
    EXPECT_EQ(rewards, 0);
}

TEST_F(Ads, TheRewardComesOnlyOnceTheAdvertisementWasWatchedAndUsesItUp) {
    auto ad = FakeRewardedAd::Install();
    ASSERT_TRUE(AdsManager::IsRewardedAvailable());
    EXPECT_TRUE(AdsManager::ShowRewarded([&] { ++rewards; }));
    EXPECT_EQ(ad->shown, 1);
    EXPECT_EQ(rewards, 0) << "not before the end of the advertisement";
    ad->Watched();
    EXPECT_EQ(rewards, 1);
    EXPECT_FALSE(AdsManager::IsRewardedAvailable()) << "a shown advertisement is spent";
    // The fake gives up its stored callback on the first call, so a second end of the same
    // advertisement has nothing left to run.
    ad->Watched();
    EXPECT_EQ(rewards, 1);
}

TEST_F(Ads, ErrorsOfTheKitOrOfTheRewardAreReportedAndGoNoFurther) {
    struct Case {
        const char* name;
        bool failAsking, failShowing, rewardThrows;
        bool shows;
        const char* reported;
    };
    // The first two cases fail before the fake stores the callback, so Watched finds nothing to
    // run. In the third the advertisement shows normally and the error comes later, out of the
    // callback inside Watched. The fake does not catch it, so the callback handed to Show must
    // contain the error itself.
    for (const Case& c : {Case{"asking", true, false, false, false, "the kit lost its advertisement"},
                          Case{"showing", false, true, false, false, "the kit cannot show it"},
                          Case{"reward", false, false, true, true, "the reward failed"}}) {
        SCOPED_TRACE(c.name);
        auto ad = FakeRewardedAd::Install();
        ad->failAsking = c.failAsking;
        ad->failShowing = c.failShowing;
        bool ran = false;
        bool shown = false;
        EXPECT_NO_THROW(shown = AdsManager::ShowRewarded([&] {
                            ran = true;
                            if (c.rewardThrows) throw std::runtime_error("the reward failed");
                        }));
        EXPECT_EQ(shown, c.shows);
        EXPECT_NO_THROW(ad->Watched());
        EXPECT_EQ(ran, c.shows);
        // The log covers all three cases, but each has its own text and cannot pass on the line of
        // an earlier one.
        EXPECT_TRUE(log.Contains(dv::LogLevel::Error, c.reported));
    }
}

} // namespace
