// Engine log: levelled lines to stderr and, once a file is set, to the log file in the data directory.
// Never throws; a failing log file is dropped with one line on stderr.
#pragma once

#include <sstream>
#include <string>
#include <string_view>

namespace dv {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3 };

class Log {
public:
    static void Write(LogLevel level, std::string_view message);

    template <class... Args> static void Debug(const Args&... args) { Emit(LogLevel::Debug, args...); }
    template <class... Args> static void Info(const Args&... args) { Emit(LogLevel::Info, args...); }
    template <class... Args> static void Warning(const Args&... args) { Emit(LogLevel::Warning, args...); }
    template <class... Args> static void Error(const Args&... args) { Emit(LogLevel::Error, args...); }

    static void SetMinLevel(LogLevel level);      ///< lines below it are dropped
    static void SetStderr(bool on);               ///< tests turn the console echo off
    static bool SetFile(const std::string& path); ///< appends; empty path closes the file

    /// Receives every line that passes the level filter (tests capture warnings this way).
    using Sink = void (*)(void* user, LogLevel level, std::string_view message);
    static void SetSink(Sink sink, void* user);

private:
    template <class... Args> static void Emit(LogLevel level, const Args&... args) {
        if (level < MinLevel()) return;
        std::ostringstream out;
        (out << ... << args);
        Write(level, out.str());
    }
    static LogLevel MinLevel();
};

} // namespace dv
