// Raising an event whose listeners belong to other parts of the game (story scripts, the heads-up
// display): a listener that throws is reported to the exception sink, once, here.
#pragma once

#include "core/ExceptionSink.h"
#include "engine/core/Event.h"

#include <exception>

namespace Duskvane {

/// Invokes `event`; false when a listener threw (the error is already reported).
template <class... Args> bool InvokeReported(dv::Event<Args...>& event, Args... args) {
    try {
        event.Invoke(args...);
        return true;
    } catch (const std::exception& e) {
        ExceptionSink::Report(e);
    } catch (...) {
        ExceptionSink::Report(std::current_exception());
    }
    return false;
}

} // namespace Duskvane
