/*
 * Fills numbered placeholders in one pass from left to right. FormatText copies the text between
 * braces, parses the index and, for a placeholder with forms, asks PluralForm for a form number
 * that PickForm turns into a word. Inserted arguments are not scanned again, so braces inside them
 * stay as text.
 */
#include "text/TextFormat.h"

#include <charconv>
#include <vector>

namespace Duskvane {

int PluralForm(std::string_view languageAlias, long long n) {
    const long long a = n < 0 ? -n : n;
    if (languageAlias == "Ru" || languageAlias == "Ua") {
        // The last two digits decide for the teens: 21 gives 0, but 11 fails here and below and
        // gives 2.
        if (a % 10 == 1 && a % 100 != 11) return 0;
        if (a % 10 >= 2 && a % 10 <= 4 && (a % 100 < 12 || a % 100 > 14)) return 1;
        return 2;
    }
    return a == 1 ? 0 : 1;
}

namespace {

/// The `index`-th of the '|'-separated forms; the last one stands in for forms not written.
std::string_view PickForm(std::string_view forms, int index) {
    // With "day|days" and index 2, the first pass leaves "days" and the second finds no bar, so
    // "days" is returned.
    for (int i = 0; i < index; ++i) {
        const size_t bar = forms.find('|');
        if (bar == std::string_view::npos) break;
        forms.remove_prefix(bar + 1);
    }
    return forms.substr(0, forms.find('|'));
}

} // namespace

std::string FormatText(std::string_view format, std::initializer_list<std::string_view> args,
                       std::string_view languageAlias) {
    const std::vector<std::string_view> values(args);
    std::string out;
    out.reserve(format.size());
    size_t i = 0;
    while (i < format.size()) {
        const size_t open = format.find('{', i);
        if (open == std::string_view::npos) break;
        const size_t close = format.find('}', open);
        // An unclosed brace ends the loop; the tail from i is then appended as written.
        if (close == std::string_view::npos) break;
        out.append(format.substr(i, open - i));
        const std::string_view inside = format.substr(open + 1, close - open - 1);
        const std::string_view number = inside.substr(0, inside.find(':'));
        size_t index = 0;
        const bool isIndex =
            !number.empty() && std::from_chars(number.data(), number.data() + number.size(), index).ptr ==
                                   number.data() + number.size();
        bool filled = false;
        if (isIndex && index < values.size()) {
            // Equal lengths mean there was no colon, so the argument goes in unchanged.
            if (number.size() == inside.size()) {
                out.append(values[index]);
                filled = true;
            } else {
                long long n = 0;
                const std::string_view arg = values[index];
                if (std::from_chars(arg.data(), arg.data() + arg.size(), n).ptr == arg.data() + arg.size()) {
                    out.append(PickForm(inside.substr(number.size() + 1), PluralForm(languageAlias, n)));
                    filled = true;
                }
            }
        }
        if (!filled) out.append(format.substr(open, close - open + 1));
        i = close + 1;
    }
    out.append(format.substr(std::min(i, format.size())));
    return out;
}

} // namespace Duskvane
