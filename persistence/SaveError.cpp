#include "persistence/SaveError.h"

namespace Duskvane {

const char* SaveError::FailureName(Failure failure) {
    switch (failure) {
    case Failure::FileNotFound:
        return "FileNotFound";
    case Failure::Unreadable:
        return "Unreadable";
    case Failure::NotBase64:
        return "NotBase64";
    case Failure::Truncated:
        return "Truncated";
    case Failure::NotDecrypted:
        return "NotDecrypted";
    case Failure::NotXml:
        return "NotXml";
    case Failure::UnknownVersion:
        return "UnknownVersion";
    case Failure::MissingElement:
        return "MissingElement";
    case Failure::MissingAttribute:
        return "MissingAttribute";
    case Failure::BadValue:
        return "BadValue";
    case Failure::InvalidName:
        return "InvalidName";
    case Failure::WriteFailed:
        return "WriteFailed";
    }
    return "Unknown";
}

} // namespace Duskvane
