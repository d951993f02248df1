/*
 * Filters each line by level, then sends it to stderr, an optional file and an optional callback,
 * all held in one shared state. Emit in the header tests the level before formatting, and Write
 * tests it again for direct callers.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <fstream>
#include <iostream>

namespace dv {
namespace {

struct LogState {
    LogLevel minLevel = LogLevel::Info;
    bool toStderr = true;
    std::ofstream file;
    Log::Sink sink = nullptr;
    void* sinkUser = nullptr;
};

LogState& State() {
    static LogState state;
    return state;
}

const char* LevelName(LogLevel level) {
    switch (level) {
    case LogLevel::Debug:
        return "debug";
    case LogLevel::Info:
        return "info";
    case LogLevel::Warning:
        return "warning";
    case LogLevel::Error:
        return "error";
    }
    return "?";
}

} // namespace

void Log::Write(LogLevel level, std::string_view message) {
    LogState& s = State();
    if (level < s.minLevel) return;
    if (s.toStderr) std::cerr << '[' << LevelName(level) << "] " << message << '\n';
    if (s.file.is_open()) {
        s.file << '[' << LevelName(level) << "] " << message << '\n';
        // Flushed per line so that little is lost from the file if the process crashes.
        s.file.flush();
    }
    // The callback gets the bare message, without the level prefix.
    if (s.sink) s.sink(s.sinkUser, level, message);
}

void Log::SetMinLevel(LogLevel level) {
    State().minLevel = level;
}
void Log::SetStderr(bool on) {
    State().toStderr = on;
}
LogLevel Log::MinLevel() {
    return State().minLevel;
}

bool Log::SetFile(const std::string& path) {
    LogState& s = State();
    // The old file is closed first, so a failed open leaves file logging off.
    if (s.file.is_open()) s.file.close();
    if (path.empty()) return true;
    s.file.open(path, std::ios::app);
    if (!s.file) {
        std::cerr << "[warning] cannot open log file " << path << '\n';
        return false;
    }
    return true;
}

void Log::SetSink(Sink sink, void* user) {
    State().sink = sink;
    State().sinkUser = user;
}

} // namespace dv
