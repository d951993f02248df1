/*
 * Checks the path of a log call from the level filter, through the joining of its arguments, to a
 * caller-supplied sink that gets its collector back as an untyped pointer.
 */
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Captured {
    std::vector<std::pair<dv::LogLevel, std::string>> lines;
};

void Capture(void* user, dv::LogLevel level, std::string_view message) {
    static_cast<Captured*>(user)->lines.emplace_back(level, std::string(message));
}

} // namespace

TEST(Log, FormatsArgumentsAndDropsLinesBelowTheMinimumLevel) {
    Captured captured;
    dv::Log::SetStderr(false);
    dv::Log::SetSink(&Capture, &captured);
    dv::Log::SetMinLevel(dv::LogLevel::Info);
    dv::Log::Debug("hidden");
    dv::Log::Warning("value ", 42, " of ", 1.5);
    // The sink holds a pointer to a local, so it is detached before the asserts, where a failing
    // ASSERT leaves the test early.
    dv::Log::SetSink(nullptr, nullptr);
    dv::Log::SetStderr(true);
    ASSERT_EQ(captured.lines.size(), 1u);
    EXPECT_EQ(captured.lines[0].first, dv::LogLevel::Warning);
    EXPECT_EQ(captured.lines[0].second, "value 42 of 1.5");
}
