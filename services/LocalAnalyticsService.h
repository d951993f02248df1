// The analytics service of this build: events and crash reports appended to files in the data
// directory ("analytics.jsonl", one JSON object per line, and "crashes.log"), so that play sessions
// can be examined without an outside service. Appending never rewrites what is there.
#pragma once

#include "services/AnalyticsService.h"

#include <filesystem>

namespace Duskvane {

class LocalAnalyticsService final : public AnalyticsService {
public:
    static constexpr const char* eventsFileName = "analytics.jsonl";
    static constexpr const char* crashesFileName = "crashes.log";

    /// The dependency check: the directory exists (created if need be) and both files open for
    /// appending. Safe to run on a background task: it touches nothing but the files.
    static AnalyticsDependencyCheck CheckDependencies(const std::filesystem::path& directory);

    explicit LocalAnalyticsService(std::filesystem::path directory);

    void LogEvent(std::string_view name, const std::vector<AnalyticsParameter>& parameters) override;
    void RecordException(std::string_view type, std::string_view message) override;

    /// The event as its line of analytics.jsonl (without the line break), the time given.
    static std::string EventLine(std::string_view utcTime, std::string_view name,
                                 const std::vector<AnalyticsParameter>& parameters);

private:
    bool Append(const char* fileName, const std::string& line);

    std::filesystem::path directory;
    bool appendFailed = false; ///< warned once; later failures stay quiet
};

} // namespace Duskvane
