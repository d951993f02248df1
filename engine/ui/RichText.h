// Rich-text markup of interface texts: <b>, <i>, <color=#RRGGBB>, <color=#RRGGBBAA> (or a colour
// name), <size=N>, nested. A tag counts only when it is well formed and properly closed; anything
// else — unknown tags, bad values, unclosed or stray tags — is shown as the literal text typed.
#pragma once

#include "engine/math/Color.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dv {

struct TextRun {
    std::string text; ///< UTF-8, as shown
    bool bold = false;
    bool italic = false;
    std::optional<Color> color; ///< none: the text's own colour
    std::optional<float> size;  ///< none: the text's own size

    bool SameStyle(const TextRun& o) const {
        return bold == o.bold && italic == o.italic && color == o.color && size == o.size;
    }
};

class RichText {
public:
    /// Styled runs in order; adjacent runs always differ in style. Empty text gives no runs.
    static std::vector<TextRun> Parse(std::string_view text);
    /// The characters shown: recognised tags removed, malformed ones kept.
    static std::string StripTags(std::string_view text);
};

} // namespace dv
