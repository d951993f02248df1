/*
 * Writes events as JSON lines and caught errors as plain text lines. CheckDependencies probes the
 * directory and both files, and creates the service only if they can be used. LogEvent and
 * RecordException each build a complete line and pass it to Append, which opens and closes the
 * file for every write, so no file stays open between calls.
 */
#include "services/LocalAnalyticsService.h"

#include "engine/core/Log.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <system_error>

namespace Duskvane {

namespace fs = std::filesystem;

namespace {

std::string UtcNow() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    // Fills the local struct, where plain gmtime would use a buffer shared between threads.
    gmtime_r(&now, &utc);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return buf;
}

void AppendJsonString(std::string& out, std::string_view text) {
    out += '"';
    // The bytes must be unsigned: as negative chars, UTF-8 bytes from 0x80 up would pass the test
    // below 0x20 and be escaped.
    for (unsigned char c : text) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (c < 0x20) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\u%04x", c);
                out += buf;
            } else {
                out += char(c); // UTF-8 passes through as it is
            }
        }
    }
    out += '"';
}

void AppendJsonValue(std::string& out, const AnalyticsParameter& p) {
    if (auto* text = std::get_if<std::string>(&p.value)) {
        AppendJsonString(out, *text);
    } else if (auto* integer = std::get_if<int64_t>(&p.value)) {
        out += std::to_string(*integer);
    } else {
        // Double is the only alternative left here. A further type in the variant needs its own
        // branch, or this get throws.
        const double d = std::get<double>(p.value);
        if (!std::isfinite(d)) {
            out += "null"; // JSON has no NaN or infinity
            return;
        }
        char buf[32];
        // Gives the shortest text that reads back as the same double, whatever the locale: 59.5
        // stays 59.5.
        auto [end, ec] = std::to_chars(buf, buf + sizeof buf, d);
        out.append(buf, ec == std::errc() ? size_t(end - buf) : 0);
    }
}

bool OpensForAppend(const fs::path& file) {
    // Append mode creates a missing file and keeps existing content, so probing loses nothing but
    // can leave an empty file behind.
    std::ofstream out(file, std::ios::app | std::ios::binary);
    return bool(out);
}

} // namespace

AnalyticsDependencyCheck LocalAnalyticsService::CheckDependencies(const fs::path& directory) {
    AnalyticsDependencyCheck check;
    if (directory.empty()) {
        check.status = AnalyticsDependencyStatus::UnavailableMissing;
        return check;
    }
    std::error_code ec;
    // The error code keeps a failure from throwing. It is not examined, because the directory test
    // that follows decides.
    fs::create_directories(directory, ec);
    if (!fs::is_directory(directory, ec)) {
        check.status = AnalyticsDependencyStatus::UnavailableMissing;
        return check;
    }
    if (!OpensForAppend(directory / eventsFileName) || !OpensForAppend(directory / crashesFileName)) {
        check.status = AnalyticsDependencyStatus::UnavailableDisabled;
        return check;
    }
    check.status = AnalyticsDependencyStatus::Available;
    check.service = std::make_shared<LocalAnalyticsService>(directory);
    return check;
}

LocalAnalyticsService::LocalAnalyticsService(fs::path directory_) : directory(std::move(directory_)) {}

// Depends on its arguments alone, parameters keeping their order. Event "fps" with c = 59.5 ends
// in "event":"fps","params":{"c":59.5}}.
std::string LocalAnalyticsService::EventLine(std::string_view utcTime, std::string_view name,
                                             const std::vector<AnalyticsParameter>& parameters) {
    std::string line = "{\"time\":";
    AppendJsonString(line, utcTime);
    line += ",\"event\":";
    AppendJsonString(line, name);
    line += ",\"params\":{";
    for (size_t i = 0; i < parameters.size(); ++i) {
        if (i > 0) line += ',';
        AppendJsonString(line, parameters[i].name);
        line += ':';
        AppendJsonValue(line, parameters[i]);
    }
    line += "}}";
    return line;
}

void LocalAnalyticsService::LogEvent(std::string_view name,
                                     const std::vector<AnalyticsParameter>& parameters) {
    Append(eventsFileName, EventLine(UtcNow(), name, parameters));
}

void LocalAnalyticsService::RecordException(std::string_view type, std::string_view message) {
    std::string line = UtcNow() + " " + std::string(type) + ": ";
    // Keeps a message of several lines on one line of the log: a line feed becomes a visible \n
    // and carriage returns are dropped.
    for (char c : message) {
        if (c == '\n')
            line += "\\n";
        else if (c != '\r')
            line += c;
    }
    Append(crashesFileName, line);
}

bool LocalAnalyticsService::Append(const char* fileName, const std::string& line) {
    std::ofstream out(directory / fileName, std::ios::app | std::ios::binary);
    out << line << '\n';
    // Flushing before the test brings out write errors that would otherwise appear only on
    // closing. A failed open also leaves the stream bad, so one test covers opening, writing and
    // flushing.
    out.flush();
    if (out) return true;
    // One flag serves both files, so a failure on either silences later warnings for both.
    if (!appendFailed) {
        appendFailed = true;
        dv::Log::Warning("[AnalyticsEventsHelper] cannot append to ", (directory / fileName).string());
    }
    return false;
}

} // namespace Duskvane
