#include "ui/UiTexts.h"

#include "engine/core/Log.h"
#include "text/UIText.h"

namespace Duskvane::UiTexts {

std::string Get(std::string_view key) {
    if (const UIText* table = UIText::Instance()) return table->GetTextFromDict(key);
    dv::Log::Error("The scene has no UIText to give the text '", key, "'");
    return UIText::missingText;
}

std::string Format(std::string_view pattern, std::initializer_list<std::string_view> args) {
    std::string out;
    out.reserve(pattern.size() + 16);
    size_t i = 0;
    while (i < pattern.size()) {
        if (pattern[i] == '{') {
            size_t j = i + 1, index = 0;
            while (j < pattern.size() && pattern[j] >= '0' && pattern[j] <= '9')
                index = index * 10 + size_t(pattern[j++] - '0');
            if (j > i + 1 && j < pattern.size() && pattern[j] == '}' && index < args.size()) {
                out += *(args.begin() + index);
                i = j + 1;
                continue;
            }
        }
        out += pattern[i++];
    }
    return out;
}

} // namespace Duskvane::UiTexts
