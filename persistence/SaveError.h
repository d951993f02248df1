// Why a save could not be read or written: the kind of failure, the file (when there is one) and
// a reason a player-facing message or a support log can quote.
#pragma once

#include <stdexcept>
#include <string>

namespace Duskvane {

class SaveError : public std::runtime_error {
public:
    enum class Failure {
        FileNotFound,
        Unreadable,       ///< exists but cannot be read
        NotBase64,        ///< not an encrypted save at all (a plain XML file, text garbage)
        Truncated,        ///< the cipher text stops inside a block
        NotDecrypted,     ///< whole blocks the cipher rejects: another key, or damaged
        NotXml,           ///< decrypted text that does not parse
        UnknownVersion,   ///< no version, or one this game has no reader for
        MissingElement,   ///< a section or element the readers require
        MissingAttribute, ///< a required attribute
        BadValue,         ///< a value that is not what its attribute holds (a number, a date...)
        InvalidName,      ///< a chest id, location or dialog key that cannot be an element name
        WriteFailed,      ///< the file could not be replaced; the old one is untouched
    };

    SaveError(Failure failure, std::string file, const std::string& reason)
        : std::runtime_error(file.empty() ? reason : file + ": " + reason), failure_(failure),
          file_(std::move(file)), reason_(reason) {}

    Failure Why() const { return failure_; }
    const std::string& File() const { return file_; }     ///< file name, or empty for an in-memory text
    const std::string& Reason() const { return reason_; } ///< what() without the file name

    /// "FileNotFound", "NotBase64"... for logs and the save tool.
    static const char* FailureName(Failure failure);
    /// The key of the interface text that tells a player what the failure means for his save.
    static const char* TextKey(Failure failure);

private:
    Failure failure_;
    std::string file_;
    std::string reason_;
};

} // namespace Duskvane
