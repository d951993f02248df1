/*
 * Checks the analytics service that writes to local files: the JSON text of an event line, the
 * dependency check that prepares the directory, and the appending of events and crashes. Most
 * tests call CheckDependencies and use the service it returns; the last goes through
 * AnalyticsEventsHelper and the data directory instead. Files are read back line by line, so one
 * record must stay on one line.
 */
#include "services/LocalAnalyticsService.h"

#include "engine/platform/Paths.h"
#include "services/AnalyticsEventsHelper.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using Duskvane::AnalyticsDependencyStatus;
using Duskvane::AnalyticsEventsHelper;
using Duskvane::AnalyticsParameter;
using Duskvane::LocalAnalyticsService;

namespace {

class LocalAnalytics : public ::testing::Test {
protected:
    void SetUp() override {
        static int counter = 0;
        // The process id keeps parallel runs apart and the counter keeps the tests of one run
        // apart. The directory is only named here, because creating it is the check's task.
        dir = fs::temp_directory_path() /
              ("dv_analytics_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
        AnalyticsEventsHelper::ResetForTests();
    }
    void TearDown() override {
        // The helper is reset before the directory is removed, and the Paths reset undoes the
        // override made by the last test.
        AnalyticsEventsHelper::ResetForTests();
        dv::Paths::ResetForTests();
        fs::remove_all(dir);
    }
    std::vector<std::string> Lines(const char* file) const {
        // A file that does not exist gives an empty list, so the tests assert the size before they
        // index.
        std::ifstream in(dir / file);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }
    fs::path dir;
};

TEST(LocalAnalyticsLine, IsOneJsonObjectWithEscapedTextAndTypedNumbers) {
    // The time is passed in, so the whole line can be compared. Newline, quote and backslash must
    // come out escaped, the Cyrillic text unchanged and the numbers without quotes.
    const std::vector<AnalyticsParameter> parameters = {{"inv", std::string("0:bangage&3; \n\"q\"\\")},
                                                        {"m", int64_t(-5)},
                                                        {"c", 59.5},
                                                        {"ru", std::string("Фаза")}};
    EXPECT_EQ(LocalAnalyticsService::EventLine("2024-03-02T13:05:09Z", "SE_Planting", parameters),
              "{\"time\":\"2024-03-02T13:05:09Z\",\"event\":\"SE_Planting\",\"params\":{"
              "\"inv\":\"0:bangage&3; \\n\\\"q\\\"\\\\\",\"m\":-5,\"c\":59.5,\"ru\":\"Фаза\"}}");
}

TEST_F(LocalAnalytics, TheCheckCreatesTheDirectoryAndEventsAndCrashesAreAppended) {
    auto check = LocalAnalyticsService::CheckDependencies(dir);
    ASSERT_EQ(check.status, AnalyticsDependencyStatus::Available);
    check.service->LogEvent("review", {});
    // The line break in the message has to be written as the two characters \n, or this one crash
    // would fill two lines.
    check.service->RecordException("std::runtime_error", "two\nlines");

    // A later run appends after what is there.
    auto again = LocalAnalyticsService::CheckDependencies(dir);
    // The first service is still alive here, and both are when the files are read, so each line
    // must have reached the disk without waiting for a service to close.
    again.service->LogEvent("fps", {{"c", 30.0}});

    const auto events = Lines(LocalAnalyticsService::eventsFileName);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_NE(events[0].find("\"event\":\"review\",\"params\":{}"), std::string::npos) << events[0];
    // A double with a whole value is written without a fraction: 30.0 becomes 30.
    EXPECT_NE(events[1].find("\"event\":\"fps\",\"params\":{\"c\":30}"), std::string::npos) << events[1];
    const auto crashes = Lines(LocalAnalyticsService::crashesFileName);
    ASSERT_EQ(crashes.size(), 1u);
    EXPECT_NE(crashes[0].find(" std::runtime_error: two\\nlines"), std::string::npos) << crashes[0];
}

TEST_F(LocalAnalytics, ADirectoryThatCannotBeMadeLeavesAnalyticsUnavailable) {
    fs::create_directories(dir);
    // The temporary stream closes at the end of the statement and leaves a regular file. No
    // directory can be made beneath a file, whatever rights the user running the test has.
    std::ofstream(dir / "file") << "x";
    EXPECT_EQ(LocalAnalyticsService::CheckDependencies(dir / "file" / "sub").status,
              AnalyticsDependencyStatus::UnavailableMissing);
    EXPECT_EQ(LocalAnalyticsService::CheckDependencies({}).status,
              AnalyticsDependencyStatus::UnavailableMissing);
}

TEST_F(LocalAnalytics, InitializeSendsToTheDataDirectoryOnceTheCheckIsBack) {
    // Must come before Initialize, so that the check it starts finds this directory.
    dv::Paths::SetDataDirOverride(dir);
    AnalyticsEventsHelper::Initialize();
    // The check may still be running when Initialize returns, and events sent before it is back
    // are dropped, so the test waits for it first.
    ASSERT_TRUE(AnalyticsEventsHelper::WaitForDependencyCheck());
    AnalyticsEventsHelper::SendRespawnEvent(Duskvane::StoryPhase::Planting);
    const auto events = Lines(LocalAnalyticsService::eventsFileName);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_NE(events[0].find("\"event\":\"respawn\",\"params\":{\"phase\":\"Planting\"}"), std::string::npos);
}

} // namespace
