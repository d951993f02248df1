// Single-value readers for the game's encrypted XML files (saves): read, decrypt and parse the whole
// file on every call, then pick one attribute. For loaders that read a handful of values; a loader that
// reads many keeps its own parsed document instead.
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

namespace Duskvane {

class XML {
public:
    /// Why a read failed; the message also names the file.
    enum class Failure {
        FileNotFound,
        Unreadable,       ///< exists but could not be read
        NotBase64,        ///< e.g. a plain XML file where an encrypted one belongs
        NotDecrypted,     ///< the cipher rejected it: another key, or a damaged file
        NotXml,           ///< decrypted text that does not parse
        BadPath,          ///< the XPath built from the arguments does not compile
        MissingChild,     ///< a selected element without the named child element
        MissingAttribute, ///< the element has no attribute of that name
    };

    class Error : public std::runtime_error {
    public:
        Error(Failure failure, const std::string& message) : std::runtime_error(message), failure_(failure) {}
        Failure Why() const { return failure_; }

    private:
        Failure failure_;
    };

    XML() = delete;

    /// Attribute `attName` of the first element named `nodeName`, in document order at any depth.
    /// Empty text when the file does not exist or no element has that name; every other failure
    /// (not decryptable, not XML, the element lacks the attribute) throws Error.
    static std::string GetValueFromXML(const std::filesystem::path& filePath, std::string_view nodeName,
                                       std::string_view attName);

    /// Selects the XPath "section/" + `xPathNode` (callers pass "/world", "/params"..., which makes
    /// "section//world": those elements at any depth below the root "section"); for each selected element in
    /// document order reads attribute `attName` of its first child `nameSingleNode`; the last value wins.
    /// Empty text when nothing is selected. Throws Error on a missing file, an unreadable document, or a
    /// selected element without that child or attribute.
    static std::string getValueFromSingleNode(const std::filesystem::path& filePath,
                                              std::string_view xPathNode, std::string_view nameSingleNode,
                                              std::string_view attName);
};

} // namespace Duskvane
