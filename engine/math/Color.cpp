/*
 * Converts colours between float channels, bytes and hex text. Both directions pass through
 * Color32, so text output carries 8-bit precision.
 */
#include "engine/math/Color.h"

#include <cmath>

namespace dv {

namespace {

// Returns -1 for a non-hex character, which makes FromHtml reject the whole text.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

uint8_t ToByte(float channel) {
    // NaN clamps to 0 rather than reaching an undefined cast.
    float v = std::isnan(channel) ? 0.0f : Mathf::Clamp01(channel);
    return static_cast<uint8_t>(Mathf::RoundToInt(v * 255.0f));
}

} // namespace

std::optional<Color> Color::FromHtml(std::string_view text) {
    if (text.size() != 7 && text.size() != 9) return std::nullopt;
    if (text[0] != '#') return std::nullopt;
    // Alpha starts at 255 and keeps it when the text has only three pairs.
    uint8_t bytes[4] = {0, 0, 0, 255};
    // Each pass reads the pair after offset i: "#FF8000" fills 255, 128, 0 at i = 0, 2, 4.
    for (size_t i = 0; i + 1 < text.size(); i += 2) {
        int hi = HexDigit(text[i + 1]);
        int lo = HexDigit(text[i + 2]);
        if (hi < 0 || lo < 0) return std::nullopt;
        bytes[i / 2] = static_cast<uint8_t>(hi * 16 + lo);
    }
    return Color32{bytes[0], bytes[1], bytes[2], bytes[3]}.ToColor();
}

std::string Color::ToHtmlRGBA() const {
    static constexpr char digits[] = "0123456789ABCDEF";
    Color32 c = ToColor32();
    std::string out = "#";
    for (uint8_t v : {c.r, c.g, c.b, c.a}) {
        // High nibble first: 200 is written as "C8".
        out += digits[v >> 4];
        out += digits[v & 0xF];
    }
    return out;
}

Color32 Color32::FromColor(const Color& c) {
    return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
}

} // namespace dv
