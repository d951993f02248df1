// Text forms of numbers and vectors in the save document, and angle wrapping.
// Numbers are always invariant ("." decimal point, no group separators) whatever the process locale,
// and a written float reads back to the same bits, negative zero included.
#pragma once

#include "engine/math/Vector3.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace Duskvane {

class TypeConverter {
public:
    /// A text that is not the number or vector asked for.
    class FormatError : public std::invalid_argument {
    public:
        using std::invalid_argument::invalid_argument;
    };

    /// "x;y;z", each component as FloatToString writes it, e.g. "12.5;0.25;-3" or "1E-05;0;2".
    static std::string Vector3ToString(const dv::Vector3& source);
    /// Parses the first three ";"-separated pieces (further pieces are ignored).
    /// Throws FormatError on fewer than three pieces or a piece that is not a number.
    static dv::Vector3 StringToVector3(std::string_view source);
    /// Same as StringToVector3, empty instead of throwing.
    static std::optional<dv::Vector3> TryStringToVector3(std::string_view source);

    /// The same direction in [0, 360).
    static float GetBorderAngle(float angle);

    /// Shortest text that reads back to the same float, in general number format: fixed notation,
    /// except exponent form below 1E-04 and from 10^max(7, digits) up ("1E-05", "1E+07"); "-0" keeps its
    /// sign.
    static std::string FloatToString(float value);
    /// Accepts any precision and exponent notation, surrounding blanks and a leading "+".
    /// Throws FormatError when the text is not a number.
    static float StringToFloat(std::string_view text);
    static std::optional<float> TryStringToFloat(std::string_view text);
};

} // namespace Duskvane
