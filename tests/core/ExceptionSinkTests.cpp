/*
 * Checks that a caught error given to the sink is logged once with its type and passed to the
 * installed reporter, and that a missing or throwing reporter does no further harm. The fixture
 * installs a reporter that collects into reports, and some tests replace it. The reporter is
 * global to the sink, so each test has to leave it cleared.
 */
#include "core/ExceptionSink.h"

#include "tests/engine/platform/LogCapture.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace Sink = Duskvane::ExceptionSink;

namespace {

using Reports = std::vector<std::pair<std::string, std::string>>;

class ExceptionSink : public ::testing::Test {
protected:
    void SetUp() override {
        Sink::SetReporter([this](const std::string& type, const std::string& message) {
            reports.emplace_back(type, message);
        });
    }
    // The reporter captures this fixture, so it must be gone before the fixture is destroyed.
    void TearDown() override { Sink::SetReporter({}); }
    Reports reports;
};

TEST_F(ExceptionSink, ACaughtErrorIsLoggedWithItsTypeAndHandedToTheReporter) {
    struct Case {
        std::exception_ptr error;
        const char* logged;
        Reports reported;
    };
    // The int in the last row is not a std::exception and has no message to read, so it is logged
    // under a fixed text and reported with an empty message.
    const Case cases[] = {
        {std::make_exception_ptr(std::invalid_argument("bad slot")),
         "std::invalid_argument: bad slot",
         {{"std::invalid_argument", "bad slot"}}},
        {std::make_exception_ptr(std::out_of_range("index 9")),
         "std::out_of_range: index 9",
         {{"std::out_of_range", "index 9"}}},
        {std::make_exception_ptr(42), "unknown exception", {{"unknown", ""}}},
    };
    for (const Case& c : cases) {
        // Cleared for each row, and the log is captured anew, so the exact comparisons see one
        // error only.
        reports.clear();
        LogCapture log;
        Sink::Report(c.error);
        EXPECT_EQ(log.Count(dv::LogLevel::Error, c.logged), 1) << c.logged;
        EXPECT_EQ(reports, c.reported) << c.logged;
    }
}

TEST_F(ExceptionSink, NoErrorReportsNothing) {
    LogCapture log;
    Sink::Report(std::exception_ptr());
    EXPECT_TRUE(log.lines.empty());
    EXPECT_TRUE(reports.empty());
}

TEST_F(ExceptionSink, AReporterThatThrowsDoesNotBecomeASecondError) {
    Sink::SetReporter(
        [](const std::string&, const std::string&) { throw std::runtime_error("reporter down"); });
    LogCapture log;
    // Report takes either an exception object or an exception_ptr, and both ways must hold back
    // the reporter's own error.
    EXPECT_NO_THROW(Sink::Report(std::runtime_error("first")));
    EXPECT_NO_THROW(Sink::Report(std::make_exception_ptr(7)));
    EXPECT_EQ(log.Count(dv::LogLevel::Error, "std::runtime_error: first"), 1);
}

TEST_F(ExceptionSink, WithoutAReporterTheErrorIsStillLogged) {
    Sink::SetReporter({});
    LogCapture log;
    Sink::Report(std::logic_error("kept"));
    EXPECT_EQ(log.Count(dv::LogLevel::Error, "std::logic_error: kept"), 1);
    EXPECT_TRUE(reports.empty());
}

} // namespace
