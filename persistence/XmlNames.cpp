/*
 * Checks whether a text can be an element name in a save by decoding it as UTF-8, one code point
 * at a time, and testing each against the ranges allowed at its place. The decoder moves the
 * offset past each sound sequence, so the loop ends with the text. The first failure stops the
 * check with a message giving its byte offset.
 */
#include "persistence/XmlNames.h"

#include <cstdint>

namespace Duskvane {

namespace {

// One code point from the front of `text`; false for a malformed or overlong sequence.
bool DecodeUtf8(std::string_view text, size_t& pos, uint32_t& cp) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(pos);
    size_t length = lead < 0x80           ? 1
                    : (lead >> 5) == 0x6  ? 2
                    : (lead >> 4) == 0xE  ? 3
                    : (lead >> 3) == 0x1E ? 4
                                          : 0;
    if (length == 0 || pos + length > text.size()) return false;
    // The shift drops the length bits from the lead byte: for C3 A9, C3 & 1F is 3, and the next
    // byte adds 29, giving E9.
    cp = length == 1 ? lead : lead & (0x7F >> length);
    for (size_t i = 1; i < length; ++i) {
        if ((byte(pos + i) & 0xC0) != 0x80) return false;
        cp = (cp << 6) | (byte(pos + i) & 0x3F);
    }
    // Indexed by sequence length, so C0 80, two bytes for 0, falls below 0x80 and is refused as
    // overlong. Surrogates are refused too.
    constexpr uint32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < smallest[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    pos += length;
    return true;
}

bool IsNameStart(uint32_t c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || (c >= 0xC0 && c <= 0xD6) ||
           (c >= 0xD8 && c <= 0xF6) || (c >= 0xF8 && c <= 0x2FF) || (c >= 0x370 && c <= 0x37D) ||
           (c >= 0x37F && c <= 0x1FFF) || (c >= 0x200C && c <= 0x200D) || (c >= 0x2070 && c <= 0x218F) ||
           (c >= 0x2C00 && c <= 0x2FEF) || (c >= 0x3001 && c <= 0xD7FF) || (c >= 0xF900 && c <= 0xFDCF) ||
           (c >= 0xFDF0 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0xEFFFF);
}

bool IsNameChar(uint32_t c) {
    return IsNameStart(c) || c == '-' || c == '.' || (c >= '0' && c <= '9') || c == 0xB7 ||
           (c >= 0x300 && c <= 0x36F) || (c >= 0x203F && c <= 0x2040);
}

std::string Describe(uint32_t c) {
    if (c > ' ' && c < 0x7F) return std::string("'") + char(c) + "'";
    if (c == ' ') return "a blank";
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out = "U+";
    // Four hex digits up to FFFF, six above: U+00E9, U+01F600.
    for (int shift = c > 0xFFFF ? 20 : 12; shift >= 0; shift -= 4)
        out += hex[(c >> shift) & 0xF];
    return out;
}

} // namespace

bool XmlNames::IsValidElementName(std::string_view name, std::string* why) {
    auto fail = [why](std::string reason) {
        if (why) *why = std::move(reason);
        return false;
    };
    if (name.empty()) return fail("an element name cannot be empty");
    size_t pos = 0;
    bool first = true;
    while (pos < name.size()) {
        // Kept because a successful decode moves pos on, while the message needs the offset where
        // the character began: "a b" reports a blank at offset 1.
        const size_t at = pos;
        uint32_t cp = 0;
        if (!DecodeUtf8(name, pos, cp)) return fail("not UTF-8 at offset " + std::to_string(at));
        if (first ? !IsNameStart(cp) : !IsNameChar(cp))
            return fail(Describe(cp) + " at offset " + std::to_string(at) +
                        (first ? " cannot start an element name" : " cannot appear in an element name"));
        first = false;
    }
    return true;
}

} // namespace Duskvane
