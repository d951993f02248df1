// "origin:line: " for a byte offset into a text, the prefix of every data-file error message.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

namespace dv {

inline std::string TextLocation(std::string_view origin, std::string_view text, std::ptrdiff_t offset) {
    const size_t end = std::min(size_t(std::max<std::ptrdiff_t>(0, offset)), text.size());
    const auto line = 1 + std::count(text.begin(), text.begin() + std::ptrdiff_t(end), '\n');
    return std::string(origin) + ":" + std::to_string(line) + ": ";
}

} // namespace dv
