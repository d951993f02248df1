// The one input the save fuzz target and its replay test feed to the game: bytes taken as a save
// file's content (Base64, decrypt, parse, read, verify), or - when they start with '<' - as the
// document's XML text, encrypted first so that the fuzzer reaches the readers behind the cipher.
// Any failure must be a SaveError; anything else escaping, or a crash, is a bug.
#pragma once

#include "core/ProtectionManager.h"
#include "persistence/SaveError.h"
#include "persistence/SaveReader.h"
#include "persistence/SaveVerifier.h"
#include "persistence/SaveWriter.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace DuskvaneFuzz {

/// Whether the input read as a save (false: a SaveError said why not).
inline bool ReadOneSave(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::string fileText = !bytes.empty() && bytes.front() == '<'
                                     ? Duskvane::ProtectionManager::Encrypt(bytes)
                                     : std::string(bytes);
    try {
        const Duskvane::SaveDocument document = Duskvane::SaveReader::FromFileText(fileText, "fuzz.xml");
        Duskvane::SaveVerifier::Problems(document);
        // What was read must write a document that reads again, or be refused for a name. (An old
        // layout lacks sections the game adds when it saves, so only the current one is held to it.)
        if (document.IsLegacy()) return true;
        try {
            Duskvane::SaveReader::FromXml(Duskvane::SaveWriter::ToXml(document), "rewritten.xml");
        } catch (const Duskvane::SaveError& e) {
            if (e.Why() != Duskvane::SaveError::Failure::InvalidName) throw;
        }
        return true;
    } catch (const Duskvane::SaveError&) {
        return false;
    }
}

} // namespace DuskvaneFuzz
