/*
 * Copies a pattern in one pass, replacing numbered holes with arguments. Inserted text is not
 * scanned again, so an argument holding "{0}" stays as it is.
 */
#include "core/CompositeFormat.h"

namespace Duskvane {

std::string FormatText(std::string_view pattern, std::initializer_list<std::string_view> args) {
    std::string out;
    out.reserve(pattern.size() + 16);
    size_t i = 0;
    while (i < pattern.size()) {
        const char c = pattern[i];
        // The shortest hole, "{0}", needs two characters after the brace.
        if (c == '{' && i + 2 < pattern.size()) {
            size_t j = i + 1;
            size_t index = 0;
            while (j < pattern.size() && pattern[j] >= '0' && pattern[j] <= '9')
                index = index * 10 + size_t(pattern[j++] - '0');
            if (j > i + 1 && j < pattern.size() && pattern[j] == '}' && index < args.size()) {
                out += *(args.begin() + index);
                i = j + 1;
                continue;
            }
        }
        // Just one character is copied before scanning resumes, so "{{0}" yields a brace followed
        // by the first argument.
        out += c;
        ++i;
    }
    return out;
}

} // namespace Duskvane
