/*
 * Converts interface text between UTF-8 bytes and code points. Next does the decoding, and Decode,
 * Length, Truncate and LastCharBytes step through it, so they agree on where a character ends and
 * take a malformed byte as one character. Append does the encoding, and Encode is a loop over it.
 */
#include "engine/ui/Utf8.h"

namespace dv {

// `pos` must be below `text.size()`: the lead byte is read before any bounds check.
char32_t Utf8::Next(std::string_view text, size_t& pos) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char b0 = byte(pos);
    int extra = 0;
    char32_t cp = 0;
    // The smallest value that needs this many bytes. C0 80, for example, decodes to 0, which is
    // below 0x80, so it is refused as overlong.
    char32_t minimum = 0;
    if (b0 < 0x80) {
        ++pos;
        return b0;
    } else if ((b0 & 0xE0) == 0xC0) {
        extra = 1, cp = b0 & 0x1F, minimum = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        extra = 2, cp = b0 & 0x0F, minimum = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        extra = 3, cp = b0 & 0x07, minimum = 0x10000;
    } else {
        ++pos;
        return kReplacement;
    }
    if (pos + size_t(extra) >= text.size()) { // sequence cut short by the end of the text
        ++pos;
        return kReplacement;
    }
    for (int i = 1; i <= extra; ++i) {
        const unsigned char b = byte(pos + size_t(i));
        if ((b & 0xC0) != 0x80) {
            // Skips the lead byte alone, so the byte that broke the sequence is decoded afresh by
            // the next call: E2 41 42 gives U+FFFD, then 'A', then 'B'.
            ++pos;
            return kReplacement;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    // Overlong forms, surrogates and values past Unicode are not characters.
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++pos;
        return kReplacement;
    }
    pos += size_t(extra) + 1;
    return cp;
}

std::u32string Utf8::Decode(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    for (size_t pos = 0; pos < text.size();)
        out.push_back(Next(text, pos));
    return out;
}

void Utf8::Append(std::string& out, char32_t cp) {
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = kReplacement;
    if (cp < 0x80) {
        out.push_back(char(cp));
    } else if (cp < 0x800) {
        out.push_back(char(0xC0 | (cp >> 6)));
        out.push_back(char(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        // U+20AC, for example, becomes E2 82 AC: its top 4 bits, then two groups of 6.
        out.push_back(char(0xE0 | (cp >> 12)));
        out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(char(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(char(0xF0 | (cp >> 18)));
        out.push_back(char(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(char(0x80 | (cp & 0x3F)));
    }
}

std::string Utf8::Encode(std::u32string_view codepoints) {
    std::string out;
    out.reserve(codepoints.size());
    for (char32_t cp : codepoints)
        Append(out, cp);
    return out;
}

size_t Utf8::Length(std::string_view text) {
    size_t n = 0;
    for (size_t pos = 0; pos < text.size(); ++n)
        Next(text, pos);
    return n;
}

std::string_view Utf8::Truncate(std::string_view text, size_t maxChars) {
    size_t pos = 0;
    for (size_t n = 0; n < maxChars && pos < text.size(); ++n)
        Next(text, pos);
    return text.substr(0, pos);
}

size_t Utf8::LastCharBytes(std::string_view text) {
    if (text.empty()) return 0;
    size_t start = text.size() - 1;
    // Step back over at most three continuation bytes to the lead byte.
    for (int i = 0; i < 3 && start > 0 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80; ++i)
        --start;
    size_t pos = start;
    Next(text, pos);
    // If decoding from `start` does not end exactly at the end of the text, the last byte is a
    // stray and counts alone: 'a' followed by 80 gives 1.
    return pos == text.size() ? text.size() - start : 1;
}

} // namespace dv
