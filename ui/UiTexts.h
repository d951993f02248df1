// The interface table as the display reads it: a scene without its UIText is a scene fault, logged
// with the key asked for, and the display shows the missing-text marker instead of failing.
#pragma once

#include <string>
#include <string_view>

namespace Duskvane::UiTexts {

std::string Get(std::string_view key);

} // namespace Duskvane::UiTexts
