// The save files on the device: the "saves" folder under the data directory, the listing the menus
// show, quick-save numbering, and reading and writing one save. A write builds and encrypts the
// whole document in memory and then replaces the file in one step, so a failed or interrupted save
// leaves the previous file as it was.
#pragma once

#include "persistence/SaveDocument.h"
#include "persistence/SaveReader.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Duskvane {

class SaveFiles {
public:
    static constexpr const char* savesFolderName = "saves";
    static constexpr const char* extension = ".xml";
    static constexpr const char* backupExtension = ".bak"; ///< after the save's own: "quicksave1.xml.bak"
    static constexpr const char* StartFileName = "start";  ///< the copy of the new-game template
    static constexpr const char* LocationSaveFileName = "autosave";            ///< written on every travel
    static constexpr const char* AutoSaveFileName = "saveGameApplicationQuit"; ///< the timed and leaving save
    static constexpr const char* QuicksaveFileName = "quicksave";              ///< followed by a number
    static constexpr const char* NewGameTemplate = "start"; ///< text asset: a plain save document

    SaveFiles() = delete;

    /// The data directory's "saves" folder (not created).
    static std::filesystem::path SavesDir();
    /// SavesDir() / (saveName + ".xml").
    static std::filesystem::path PathFor(std::string_view saveName);

    /// Every save the player may pick, newest first (by last write time, then by name): the ".xml"
    /// files of the folder except "start" and "autosave". Creates the folder if it is missing.
    static std::vector<std::filesystem::path> GetSavesFromDevice();
    /// The newest of GetSavesFromDevice(), or none.
    static std::optional<std::filesystem::path> GetLastSaveName();
    /// "quicksave" followed by the smallest positive number whose file does not exist yet.
    static std::string NextQuickSaveName();

    /// Writes the document to `file` (creating the folder), the file it replaces kept as
    /// BackupOf(file), and reads it back. Throws SaveError: InvalidName before anything is written,
    /// WriteFailed when the file could not be replaced (the old one is untouched) or the new one
    /// does not read back (the old one is put back and its backup kept).
    static void Write(const std::filesystem::path& file, const SaveDocument& document);
    /// The one backup generation of a save: the file it last replaced ("<name>.xml.bak"), never listed.
    static std::filesystem::path BackupOf(const std::filesystem::path& file);
    /// Encrypts an XML text as it is and writes it the same way.
    static void WriteText(const std::filesystem::path& file, std::string_view xml);
    /// Writes the new-game template, compacted and encrypted, to "start.xml" and returns its path.
    /// Throws SaveError: FileNotFound when the game has no template, NotXml when it does not parse.
    static std::filesystem::path WriteNewGame();

    /// Deletes the temp files of saves killed part way from the folder; the game calls it once at
    /// start-up. Returns how many went.
    static int RemoveStaleTempFiles();

    /// Reads a save with the reader for its version, as a load does: the records of the location it
    /// loads, every other location kept for the next save. Its warnings go to the log. Throws
    /// SaveError naming the file and the reason: missing, unreadable, damaged, unknown version,
    /// missing sections.
    static SaveDocument Read(const std::filesystem::path& file,
                             SaveReader::Records records = SaveReader::Records::OfLoadedLocation);
};

} // namespace Duskvane
