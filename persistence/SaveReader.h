// Turns a save back into a SaveDocument with the reader for its version: "0.1.02" and "0.1.03" read
// the whole layout, "0.1.01" the smaller old one. A reader fails exactly where the game's load would
// stop (a missing section, a value that does not read); what the load only skips, it skips too and
// lists in the document's warnings.
#pragma once

#include "persistence/SaveDocument.h"

#include <string>
#include <string_view>

namespace Duskvane {

class SaveReader {
public:
    SaveReader() = delete;

    /// Whose records a read fills in. Every location's section is kept either way, for the next save
    /// to copy; a load only needs the records of the location it loads.
    enum class Records { OfEveryLocation, OfLoadedLocation };

    /// True for "0.1.01", "0.1.02" and "0.1.03".
    static bool IsReadableVersion(std::string_view version);

    /// Reads the document's XML text. `file` only names it in errors and warnings. Throws SaveError:
    /// NotXml, UnknownVersion, MissingElement, MissingAttribute or BadValue.
    static SaveDocument FromXml(std::string xml, const std::string& file = {},
                                Records records = Records::OfEveryLocation);
    /// The XML text inside a save file's content. Throws SaveError: NotBase64, Truncated or NotDecrypted.
    static std::string Decrypt(std::string_view fileText, const std::string& file = {});
    /// Decrypt, then FromXml.
    static SaveDocument FromFileText(std::string_view fileText, const std::string& file = {},
                                     Records records = Records::OfEveryLocation);
};

} // namespace Duskvane
