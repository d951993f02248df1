// UTF-8 helpers for interface text: decoding to code points, encoding back, counting and cutting by
// characters. Malformed bytes decode to U+FFFD one byte at a time, so no input can stall a loop.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace dv {

class Utf8 {
public:
    static constexpr char32_t kReplacement = 0xFFFD;

    /// Decodes one code point at `pos` and advances `pos` past it (by at least one byte).
    static char32_t Next(std::string_view text, size_t& pos);
    static std::u32string Decode(std::string_view text);
    static void Append(std::string& out, char32_t codepoint);
    static std::string Encode(std::u32string_view codepoints);
    /// Number of code points.
    static size_t Length(std::string_view text);
    /// The first `maxChars` code points, never splitting one.
    static std::string_view Truncate(std::string_view text, size_t maxChars);
    /// Byte length of the last code point, 0 for empty text.
    static size_t LastCharBytes(std::string_view text);
};

} // namespace dv
