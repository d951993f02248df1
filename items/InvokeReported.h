// Raising an event whose listeners belong to other parts of the game (story scripts, the heads-up
// display): a listener that throws is reported through the analytics exception log, once, here.
#pragma once

#include "engine/core/Event.h"
#include "services/AnalyticsEventsHelper.h"

#include <exception>

namespace Duskvane {

/// Invokes `event`; false when a listener threw (the error is already reported).
template <class... Args> bool InvokeReported(dv::Event<Args...>& event, Args... args) {
    try {
        event.Invoke(args...);
        return true;
    } catch (const std::exception& e) {
        AnalyticsEventsHelper::LogException(e);
    } catch (...) {
        AnalyticsEventsHelper::LogException(std::current_exception());
    }
    return false;
}

} // namespace Duskvane
