/*
 * Writes floats and three-part vectors as text that ignores the process locale, reads them back,
 * and wraps angles into one turn. Writing takes the shortest digits from to_chars and lays them
 * out by hand; reading trims blanks and leaves the rest to from_chars. The vector functions are
 * built on the float ones, and the throwing readers wrap Try variants that report failure as an
 * empty optional.
 */
#include "core/TypeConverter.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>
#include <system_error>

namespace Duskvane {

namespace {

// Fewest significant digits before large numbers switch to exponent form, so that 100 stays "100"
// and not "1E+02".
constexpr int minFixedDigits = 7;

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

} // namespace

std::string TypeConverter::FloatToString(float value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";

    // Shortest round-trip digits come from to_chars; only the layout is ours.
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
    if (ec != std::errc()) return "0"; // cannot happen with this buffer size
    std::string_view sci(buf, size_t(end - buf));

    bool negative = false;
    if (!sci.empty() && sci.front() == '-') {
        negative = true;
        sci.remove_prefix(1);
    }
    // 12.5 arrives as "1.25e+01": dropping the point leaves the digits "125", and the exponent is
    // read separately as 1.
    const size_t ePos = sci.find('e');
    std::string digits;
    for (char c : sci.substr(0, ePos))
        if (c != '.') digits += c;
    int exponent = 0;
    // from_chars rejects a leading plus, so it is stepped over; a minus is left for it to read.
    std::from_chars(sci.data() + ePos + 1 + (sci[ePos + 1] == '+' ? 1 : 0), sci.data() + sci.size(),
                    exponent);

    std::string out = negative ? "-" : "";
    // Zero leaves here because the layout below would treat its digit as significant; the sign is
    // already in place.
    if (digits == "0") return out + "0";

    const int count = int(digits.size());
    const int scale = exponent + 1; // digits before the decimal point in fixed form
    // 1234567 has scale 7 and stays fixed, while 1e7 has scale 8 and becomes "1E+07". At the small
    // end 0.0001 has scale -3 and stays fixed, while 0.00001 has scale -4 and becomes "1E-05".
    if (scale > std::max(count, minFixedDigits) || scale < -3) {
        out += digits[0];
        if (count > 1) out += "." + digits.substr(1);
        out += exponent < 0 ? "E-" : "E+";
        const int absExp = std::abs(exponent);
        if (absExp < 10) out += '0';
        out += std::to_string(absExp);
    } else if (scale <= 0) {
        // 0.05 has the digit "5" and scale -1, so one zero goes between the point and the digit.
        out += "0." + std::string(size_t(-scale), '0') + digits;
    } else if (scale >= count) {
        // 100 has the digit "1" and scale 3, so two zeros are appended.
        out += digits + std::string(size_t(scale - count), '0');
    } else {
        out += digits.substr(0, size_t(scale)) + "." + digits.substr(size_t(scale));
    }
    return out;
}

std::optional<float> TypeConverter::TryStringToFloat(std::string_view text) {
    text = Trim(text);
    // from_chars takes a minus but no plus, so one plus is removed here. Without the second check
    // "+-5" would then read as -5.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && (text.front() == '-' || text.front() == '+')) return std::nullopt;
    }
    if (text.empty()) return std::nullopt;
    float value = 0;
    auto [ptr, ec] =
        std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    // The whole text must be used up, so "12abc" fails, as does a value outside the range of
    // float.
    if (ec != std::errc() || ptr != text.data() + text.size()) return std::nullopt;
    return value;
}

float TypeConverter::StringToFloat(std::string_view text) {
    if (auto value = TryStringToFloat(text)) return *value;
    throw FormatError("not a number: \"" + std::string(text) + "\"");
}

std::string TypeConverter::Vector3ToString(const dv::Vector3& source) {
    return FloatToString(source.x) + ";" + FloatToString(source.y) + ";" + FloatToString(source.z);
}

std::optional<dv::Vector3> TypeConverter::TryStringToVector3(std::string_view source) {
    float parts[3];
    std::string_view rest = source;
    for (int i = 0; i < 3; ++i) {
        if (i > 0) {
            const size_t sep = rest.find(';');
            if (sep == std::string_view::npos) return std::nullopt;
            rest.remove_prefix(sep + 1);
        }
        // The last piece has no separator after it; find then gives npos and substr takes all that
        // is left.
        auto piece = TryStringToFloat(rest.substr(0, rest.find(';')));
        if (!piece) return std::nullopt;
        parts[i] = *piece;
    }
    return dv::Vector3(parts[0], parts[1], parts[2]);
}

dv::Vector3 TypeConverter::StringToVector3(std::string_view source) {
    if (auto value = TryStringToVector3(source)) return *value;
    throw FormatError("not a vector \"x;y;z\": \"" + std::string(source) + "\"");
}

float TypeConverter::GetBorderAngle(float angle) {
    // angle - 360 * ceil(angle / 360), plus 360 when negative; fmod does that subtraction exactly, where
    // the float product would round small angles away (10.1 would come back as 10.100006).
    float result = std::fmod(angle, 360.0f);
    // fmod keeps the sign of its input: -90 stays -90 and becomes 270 here.
    if (result < 0.0f) result += 360.0f;
    // A tiny negative angle rounds up to exactly 360 in float; that direction is 0.
    if (result >= 360.0f || result == 0.0f) result = 0.0f;
    return result;
}

} // namespace Duskvane
