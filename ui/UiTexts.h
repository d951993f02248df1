// The interface table as the display reads it: a scene without its UIText is a scene fault, logged
// with the key asked for, and the display shows the missing-text marker instead of failing.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace Duskvane::UiTexts {

std::string Get(std::string_view key);
/// "{0}", "{1}"... filled with the arguments in the current language (plural words included).
std::string Format(std::string_view pattern, std::initializer_list<std::string_view> args);

} // namespace Duskvane::UiTexts
