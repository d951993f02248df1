/*
 * Maps each kind of save failure to its name for logs and to the key of the text a player reads.
 * Both come from one table, so a new kind needs just one row there.
 */
#include "persistence/SaveError.h"

#include <algorithm>
#include <iterator>

namespace Duskvane {

namespace {

using Failure = SaveError::Failure;

// The strings are literals, so the pointers handed out stay valid for the whole run.
struct FailureEntry {
    Failure failure;
    const char* name;
    const char* textKey;
};

// A failure the player cannot act on differently (a missing element, a bad value...) reads as a
// damaged save.
constexpr FailureEntry failures[] = {
    {Failure::FileNotFound, "FileNotFound", "loadFailedMissing"},
    {Failure::Unreadable, "Unreadable", "loadFailedUnreadable"},
    {Failure::NotBase64, "NotBase64", "loadFailedNotSave"},
    {Failure::Truncated, "Truncated", "loadFailedTruncated"},
    {Failure::NotDecrypted, "NotDecrypted", "loadFailedKey"},
    {Failure::NotXml, "NotXml", "loadFailedNotXml"},
    {Failure::UnknownVersion, "UnknownVersion", "loadFailedVersion"},
    {Failure::MissingElement, "MissingElement", "loadFailedDamaged"},
    {Failure::MissingAttribute, "MissingAttribute", "loadFailedDamaged"},
    {Failure::BadValue, "BadValue", "loadFailedDamaged"},
    {Failure::InvalidName, "InvalidName", "loadFailedDamaged"},
    {Failure::WriteFailed, "WriteFailed", "loadFailedDamaged"},
};

// Null when the table has no row for the failure; both callers then fall back to a fixed string.
const FailureEntry* Find(Failure failure) {
    const auto* it = std::find_if(std::begin(failures), std::end(failures),
                                  [failure](const FailureEntry& e) { return e.failure == failure; });
    return it == std::end(failures) ? nullptr : it;
}

} // namespace

const char* SaveError::FailureName(Failure failure) {
    const FailureEntry* entry = Find(failure);
    return entry ? entry->name : "Unknown";
}

const char* SaveError::TextKey(Failure failure) {
    const FailureEntry* entry = Find(failure);
    // A kind without a row reads as a damaged save, so the player still gets a message.
    return entry ? entry->textKey : "loadFailedDamaged";
}

} // namespace Duskvane
