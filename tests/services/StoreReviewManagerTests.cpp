/*
 * Checks when the review prompt opens the store flow and what it leaves behind: a "review" event
 * and a stored date after success, a reported exception after failure. The fixture replaces the
 * clock, the store flow and the analytics service, so the outcome depends only on the language,
 * the stored date and flowError. Preferences live in a temporary directory and are reset around
 * each test.
 */
#include "services/StoreReviewManager.h"

#include "core/WallClock.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Preferences.h"
#include "tests/engine/platform/LogCapture.h"
#include "tests/engine/platform/ScopedEnv.h"
#include "tests/engine/platform/TempDir.h"
#include "tests/services/AnalyticsTestSupport.h"

#include <gtest/gtest.h>

#include <ctime>

using namespace Duskvane;
using namespace DuskvaneTest;

namespace {

// The player's clock at a fixed local time, a store flow that counts its askings, and analytics
// that record what the review sends.
class ReviewPrompt : public ::testing::Test {
protected:
    ReviewPrompt() : config("DUSKVANE_CONFIG_DIR", dir.path.string()) {
        dv::Paths::ResetForTests();
        dv::Preferences::ResetInstanceForTests();
        AnalyticsEventsHelper::ResetForTests();
        AnalyticsEventsHelper::InitializeWith(FinishedCheck(service));
        // The prompt depends on the language: with English nothing is asked, so the other tests
        // need this setting.
        GameSettings::SetCurrentLanguage(Language::Russian);
        std::tm local{};
        // tm counts years from 1900 and months from 0, so 11 is December. With tm_isdst at -1,
        // mktime works out daylight saving itself, and noon stays noon in any time zone.
        local.tm_year = 2026 - 1900, local.tm_mon = 11, local.tm_mday = 24, local.tm_hour = 12,
        local.tm_isdst = -1;
        now = std::chrono::system_clock::from_time_t(std::mktime(&local));
        // Answers within the call, so results can be checked as soon as the manager returns.
        // flowError is read through this at that moment, so a test may set it after construction.
        manager.reviewFlow = [this](auto done) {
            ++asked;
            done(flowError);
        };
    }
    ~ReviewPrompt() override {
        AnalyticsEventsHelper::ResetForTests();
        dv::Preferences::ResetInstanceForTests();
        dv::Paths::ResetForTests();
    }
    std::string Stored() const {
        return dv::Preferences::Instance().GetString(StoreReviewManager::lastDateOfReviewShowPreferenceKey);
    }

    TempDir dir;
    ScopedEnv config;
    std::shared_ptr<RecordingAnalyticsService> service = std::make_shared<RecordingAnalyticsService>();
    StoreReviewManager manager;
    Duskvane::ManualWallClock clock; // the player's clock, while the test runs
    // An alias for the manual clock's time: assigning to now sets the clock. It must be declared
    // after clock, which it refers to.
    std::chrono::system_clock::time_point& now = clock.now;
    int asked = 0;
    std::string flowError;
};

TEST_F(ReviewPrompt, AskedAtMostOnceInTwoHoursAndEachSuccessIsSentAndStored) {
    // Each stored date is compared with noon on 24 December 2026. The difference keeps its sign:
    // 14:00:00 gives minus two hours, which is below the limit, whereas its absolute value would
    // reach it and ask.
    struct Case {
        const char* stored;
        int asked;
    } cases[] = {
        {"", 1},                    // never asked
        {"not a date", 1},          // unreadable counts as never
        {"12/24/2026 10:30:00", 0}, // 90 minutes ago
        {"12/24/2026 10:00:01", 0}, // just under two hours
        {"12/24/2026 10:00:00", 1}, // two hours
        {"12/24/2026 14:00:00", 0}, // a clock set back: less than two hours have passed
    };
    for (const Case& c : cases) {
        // The cases share one fixture, so the counter and the events start afresh, and the stored
        // date overwrites the one a successful case has left.
        asked = 0;
        service->events.clear();
        dv::Preferences::Instance().SetString(StoreReviewManager::lastDateOfReviewShowPreferenceKey,
                                              c.stored);
        manager.ShowReviewPopupWithInterval();
        EXPECT_EQ(asked, c.asked) << "stored \"" << c.stored << "\"";
        if (c.asked) {
            EXPECT_EQ(service->EventNames(), std::vector<std::string>{"review"}) << c.stored;
            // The stored date is the fixed clock's local time as month/day/year with a 24-hour
            // time, the same form the cases use.
            EXPECT_EQ(Stored(), "12/24/2026 12:00:00") << c.stored;
        } else {
            EXPECT_TRUE(service->events.empty()) << c.stored;
            EXPECT_EQ(Stored(), c.stored);
        }
    }
}

TEST_F(ReviewPrompt, InAnotherLanguageNothingIsAskedOrStored) {
    GameSettings::SetCurrentLanguage(Language::English);
    manager.ShowReviewPopupWithInterval();
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(Stored(), "");
    EXPECT_TRUE(service->events.empty());
}

TEST_F(ReviewPrompt, AFailedFlowIsReportedWithItsCodeAndStoresNothing) {
    flowError = "PlayStoreNotFound";
    manager.ShowReviewPopupWithInterval();
    EXPECT_EQ(asked, 1);
    // Without a new date the two-hour wait does not begin, so a failed flow does not use up the
    // player's chance.
    EXPECT_EQ(Stored(), "") << "asked again next time";
    ASSERT_EQ(service->exceptions.size(), 1u);
    // Looks for the code as part of the text, so the wording around it may change.
    EXPECT_NE(service->exceptions[0].find("PlayStoreNotFound"), std::string::npos) << service->exceptions[0];
}

TEST_F(ReviewPrompt, WithoutAStoreNothingIsShownAndNothingFails) {
    // The leading :: on the log below picks the global LogCapture from tests/engine/platform. The
    // plain name would be ambiguous, because DuskvaneTest has a class of the same name.
    manager.reviewFlow = nullptr;
    ::LogCapture log(dv::LogLevel::Info);
    manager.ShowReviewPopupWithInterval();
    EXPECT_EQ(Stored(), "");
    EXPECT_TRUE(service->events.empty());
    EXPECT_TRUE(service->exceptions.empty());
    EXPECT_NE(log.All().find("no store review flow"), std::string::npos) << log.All();
}

} // namespace
