// Test doubles for the analytics boundary: a service that records what reaches it, a finished
// dependency check handing it over, and a capture of the engine log.
#pragma once

#include "engine/core/Log.h"
#include "services/AnalyticsEventsHelper.h"

#include <future>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace DuskvaneTest {

// Keeps its own copies of all it is given, since the names and messages arrive as string_views
// that need not outlive the call. Tests read the two public lists directly.
class RecordingAnalyticsService : public Duskvane::AnalyticsService {
public:
    struct Event {
        std::string name;
        std::vector<Duskvane::AnalyticsParameter> parameters;

        const Duskvane::AnalyticsParameter* Find(std::string_view parameter) const {
            // The first match wins if a name occurs twice. The pointer leads into this event's
            // parameters, so it must not be used after the events are cleared.
            for (auto& p : parameters)
                if (p.name == parameter) return &p;
            return nullptr;
        }
        std::string Text(std::string_view parameter) const {
            auto* p = Find(parameter);
            // "<missing>" tells an absent parameter from an empty text. A parameter that holds a
            // number makes std::get throw, which fails the test.
            return p ? std::get<std::string>(p->value) : "<missing>";
        }
        int64_t Integer(std::string_view parameter) const {
            auto* p = Find(parameter);
            return p ? std::get<int64_t>(p->value) : -999999;
        }
    };

    void LogEvent(std::string_view name,
                  const std::vector<Duskvane::AnalyticsParameter>& parameters) override {
        // Throws before anything is stored, so a failed call leaves no trace in the lists.
        if (throwOnEvent) throw std::runtime_error("service down");
        events.push_back({std::string(name), parameters});
    }
    void RecordException(std::string_view type, std::string_view message) override {
        if (throwOnEvent) throw std::runtime_error("service down");
        exceptions.push_back(std::string(type) + ": " + std::string(message));
    }

    std::vector<std::string> EventNames() const {
        std::vector<std::string> names;
        for (auto& e : events)
            names.push_back(e.name);
        return names;
    }

    std::vector<Event> events;
    std::vector<std::string> exceptions;
    bool throwOnEvent = false;
};

/// A dependency check that has already come back with `service` (Available) or `status`.
inline std::future<Duskvane::AnalyticsDependencyCheck>
FinishedCheck(std::shared_ptr<Duskvane::AnalyticsService> service,
              Duskvane::AnalyticsDependencyStatus status = Duskvane::AnalyticsDependencyStatus::Available) {
    // The shared state outlives the promise, so the future returned is ready at once and stays
    // valid after this function ends.
    std::promise<Duskvane::AnalyticsDependencyCheck> promise;
    promise.set_value({status, std::move(service)});
    return promise.get_future();
}

/// Collects log lines (and keeps them off the console) while it lives.
class LogCapture {
public:
    LogCapture() {
        dv::Log::SetStderr(false);
        dv::Log::SetSink(&Capture, this);
    }
    ~LogCapture() {
        // Clears the sink instead of putting back an earlier one, so captures must not overlap:
        // the end of one would silence the other.
        dv::Log::SetSink(nullptr, nullptr);
        dv::Log::SetStderr(true);
    }
    // The log holds this object's address. A copy would not be registered itself, yet its
    // destructor would unhook the original.
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> Lines(dv::LogLevel level) const {
        std::vector<std::string> out;
        // Levels must match exactly; lines of a more severe level are not included.
        for (auto& [l, text] : lines)
            if (l == level) out.push_back(text);
        return out;
    }
    bool Contains(dv::LogLevel level, std::string_view part) const {
        for (auto& [l, text] : lines)
            if (l == level && text.find(part) != std::string::npos) return true;
        return false;
    }

private:
    // Static because the sink is a plain function with a user pointer, which carries the capture
    // back in.
    static void Capture(void* user, dv::LogLevel level, std::string_view message) {
        static_cast<LogCapture*>(user)->lines.emplace_back(level, std::string(message));
    }
    std::vector<std::pair<dv::LogLevel, std::string>> lines;
};

} // namespace DuskvaneTest
