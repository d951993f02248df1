// Where a caught error goes: the application log, and the crash reporter once one is connected
// (the analytics helper connects it when its service starts). Every layer reports here, so code
// below the services needs no analytics to report an error.
#pragma once

#include <exception>
#include <functional>
#include <string>

namespace Duskvane::ExceptionSink {

/// Takes the error's type name and its message. May throw: the sink swallows it.
using Reporter = std::function<void(const std::string& type, const std::string& message)>;

/// Logs "<type>: <message>" as an error and hands it to the reporter. Never throws.
void Report(const std::exception& exception) noexcept;
/// As above for any caught value; one that is no std::exception is logged as "unknown exception".
void Report(std::exception_ptr exception) noexcept;

/// Replaces the crash reporter; an empty one disconnects it.
void SetReporter(Reporter reporter);

/// The demangled type name of the error ("std::invalid_argument").
std::string TypeNameOf(const std::exception& exception);

} // namespace Duskvane::ExceptionSink
