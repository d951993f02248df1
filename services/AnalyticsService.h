// What the game hands its events and caught errors to once the analytics kit is ready: the service
// handle of AnalyticsEventsHelper. The kit answers a dependency check first; until it succeeds there
// is no handle and nothing is sent.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace Duskvane {

/// One named value of an event: text, integer or floating point.
struct AnalyticsParameter {
    std::string name;
    std::variant<std::string, int64_t, double> value;
};

class AnalyticsService {
public:
    virtual ~AnalyticsService() = default;
    virtual void LogEvent(std::string_view name, const std::vector<AnalyticsParameter>& parameters) = 0;
    /// The crash reporter's side: a caught error with its type name and message.
    virtual void RecordException(std::string_view type, std::string_view message) = 0;
};

/// How the kit's dependency check ended; sending is enabled only for Available.
enum class AnalyticsDependencyStatus { Available, UnavailableDisabled, UnavailableMissing, UnavailableOther };

struct AnalyticsDependencyCheck {
    AnalyticsDependencyStatus status = AnalyticsDependencyStatus::UnavailableOther;
    std::shared_ptr<AnalyticsService> service; ///< set when Available
};

} // namespace Duskvane
