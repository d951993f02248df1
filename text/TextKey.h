// Key folding shared by the text tables whose keys ignore letter case (names, help, save names).
#pragma once

#include <string>
#include <string_view>

namespace Duskvane {

/// Keys are element names, so ASCII folding is all they need.
inline std::string FoldTextKey(std::string_view key) {
    std::string folded(key);
    for (char& c : folded)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return folded;
}

} // namespace Duskvane
