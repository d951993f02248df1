// Turns a SaveDocument into the save's XML text: root `section`, the sections in the order of a save
// by name or of a location save, attributes in their fixed order, no declaration, no indentation,
// no line breaks. Element names are checked first, so a bad chest id never yields a broken file.
#pragma once

#include "persistence/SaveDocument.h"

#include <string>
#include <string_view>

namespace Duskvane {

class SaveWriter {
public:
    SaveWriter() = delete;

    /// The document's XML text, always of version SaveDocument::currentVersion. Throws SaveError
    /// (InvalidName) when a location, dialog schema or chest id cannot be an element name.
    static std::string ToXml(const SaveDocument& document);
    /// What a save file holds: the Base64 cipher text of ToXml.
    static std::string ToFileText(const SaveDocument& document);
    /// Any XML text in the form a save holds: the same markup without declaration, comments,
    /// indentation or line breaks. Throws SaveError (NotXml) naming `source` when it does not parse.
    static std::string CompactXml(std::string_view xml, const std::string& source);
};

} // namespace Duskvane
