// Which texts may be element names in a save. Chest ids, location names and dialog schema keys become
// element names, so one that is not a valid name must be refused before it breaks the whole document.
#pragma once

#include <string>
#include <string_view>

namespace Duskvane {

class XmlNames {
public:
    XmlNames() = delete;

    /// True for an XML 1.0 name without ":" (a colon would read as an undeclared namespace prefix):
    /// a letter or "_" first, then letters, digits, "-", "." and "_"; non-ASCII letters as UTF-8.
    /// Otherwise false, and `why` (if given) says what is wrong and where.
    static bool IsValidElementName(std::string_view name, std::string* why = nullptr);
};

} // namespace Duskvane
