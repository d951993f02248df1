/*
 * Logs a caught error, then hands its type name and message to the connected reporter, if there is
 * one. Both Report overloads swallow whatever is thrown on the way, so they can be called from any
 * catch block.
 */
#include "core/ExceptionSink.h"

#include "engine/core/Log.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <typeinfo>

namespace Duskvane::ExceptionSink {

namespace {

// Empty until SetReporter is called; errors reported before that are just logged.
Reporter& CurrentReporter() {
    static Reporter reporter;
    return reporter;
}

void Hand(const std::string& type, const std::string& message) {
    if (const Reporter& reporter = CurrentReporter()) reporter(type, message);
}

} // namespace

std::string TypeNameOf(const std::exception& exception) {
    const char* mangled = typeid(exception).name();
    int status = 0;
    // __cxa_demangle returns memory from malloc, hence std::free as the deleter. If it fails, the
    // mangled name is used.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                     std::free);
    return status == 0 && demangled ? demangled.get() : mangled;
}

void Report(const std::exception& exception) noexcept {
    try {
        const std::string type = TypeNameOf(exception);
        // Logging comes first, so a reporter that throws cannot cost the log line.
        dv::Log::Error("[AnalyticsEventsHelper] ", type, ": ", exception.what());
        Hand(type, exception.what());
    } catch (...) {
        // The last line of defence: a failing report must not become a second error.
    }
}

void Report(std::exception_ptr exception) noexcept {
    try {
        if (!exception) return;
        // Rethrowing is how the value's type is found: a std::exception goes to the overload
        // above, anything else to the last handler.
        std::rethrow_exception(exception);
    } catch (const std::exception& e) {
        Report(e);
    } catch (...) {
        try {
            dv::Log::Error("[AnalyticsEventsHelper] unknown exception");
            Hand("unknown", "");
        } catch (...) {
        }
    }
}

void SetReporter(Reporter reporter) {
    CurrentReporter() = std::move(reporter);
}

} // namespace Duskvane::ExceptionSink
