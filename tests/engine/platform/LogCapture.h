// Collects log lines while it lives, with the console echo off, so tests can assert on warnings.
#pragma once

#include "engine/core/Log.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Constructing one routes the process-wide log into `lines`; destroying it removes the sink and
// sets the level to Info and the console echo to on, whatever they were before, so captures must
// not be nested.
class LogCapture {
public:
    explicit LogCapture(dv::LogLevel minLevel = dv::LogLevel::Info) {
        dv::Log::SetStderr(false);
        dv::Log::SetMinLevel(minLevel);
        dv::Log::SetSink(&Receive, this);
    }
    ~LogCapture() {
        dv::Log::SetSink(nullptr, nullptr);
        dv::Log::SetMinLevel(dv::LogLevel::Info);
        dv::Log::SetStderr(true);
    }
    // The sink holds this object's address, so a copy would receive nothing, and its destructor
    // would detach the original.
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    /// Lines of exactly `level` that contain every one of `parts`.
    template <class... Parts> int Count(dv::LogLevel level, const Parts&... parts) const {
        int count = 0;
        // With no parts the fold is true, so each line of that level counts.
        for (const auto& [lineLevel, text] : lines)
            if (lineLevel == level && (... && (text.find(parts) != std::string::npos))) ++count;
        return count;
    }
    int CountLevel(dv::LogLevel level) const {
        int count = 0;
        for (const auto& line : lines)
            count += line.first == level;
        return count;
    }
    std::string All() const {
        std::string out;
        for (const auto& line : lines)
            out += line.second + "\n";
        return out;
    }

    std::vector<std::pair<dv::LogLevel, std::string>> lines;

private:
    static void Receive(void* user, dv::LogLevel level, std::string_view message) {
        static_cast<LogCapture*>(user)->lines.emplace_back(level, std::string(message));
    }
};
