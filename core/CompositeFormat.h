// Text patterns with numbered holes, as the interface and dialog tables write them: "{0}" takes the
// first argument, "{1}" the second. A hole without an argument, or text that is not a hole, stays
// as written, so a table with a typo shows the typo instead of failing.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace Duskvane {

std::string FormatText(std::string_view pattern, std::initializer_list<std::string_view> args);

} // namespace Duskvane
