#include "persistence/SaveFiles.h"

#include "core/ProtectionManager.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Log.h"
#include "engine/platform/Paths.h"
#include "persistence/SaveError.h"
#include "persistence/SaveReader.h"
#include "persistence/SaveVerifier.h"
#include "persistence/SaveWriter.h"

#include <algorithm>
#include <optional>
#include <system_error>

namespace Duskvane {

namespace fs = std::filesystem;

namespace {

void EnsureFolder(const fs::path& folder) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) dv::Log::Warning("[SaveFiles] cannot create '", folder.string(), "': ", ec.message());
}

void WriteBytes(const fs::path& file, std::string_view bytes) {
    if (file.has_parent_path()) EnsureFolder(file.parent_path());
    std::string error;
    if (!dv::Paths::WriteFileAtomic(file, bytes, &error))
        throw SaveError(SaveError::Failure::WriteFailed, file.string(),
                        error + "; the previous file is kept");
}

// Why the file as it now lies on disk is not the save just written, or nothing.
std::optional<std::string> ReadBackProblem(const fs::path& file, std::string_view written, bool asSave) {
    std::string error;
    const std::optional<std::string> bytes = dv::Paths::ReadFile(file, &error);
    if (!bytes) return "it cannot be read back: " + error;
    if (*bytes != written) return std::string("what reads back differs from what was written");
    if (!asSave) return std::nullopt;
    try {
        SaveReader::FromFileText(*bytes, file.string(), SaveReader::Records::OfLoadedLocation);
    } catch (const SaveError& e) {
        return "it does not read back: " + e.Reason();
    }
    return std::nullopt;
}

// Replaces the save, keeping the file it replaced as one backup generation; a new file that does
// not read back is replaced by the previous one again, whose backup stays. The backup is made only
// once the new file is in place, so a save that fails to write leaves the folder as it was.
void ReplaceSave(const fs::path& file, std::string_view bytes, bool asSave) {
    std::string error;
    std::error_code ec;
    const std::optional<std::string> previous =
        fs::is_regular_file(file, ec) ? dv::Paths::ReadFile(file, &error) : std::nullopt;
    WriteBytes(file, bytes);
    const fs::path backup = SaveFiles::BackupOf(file);
    bool backedUp = false;
    if (previous) {
        backedUp = dv::Paths::WriteFileAtomic(backup, *previous, &error);
        if (!backedUp) dv::Log::Warning("[SaveFiles] no backup of ", file.string(), ": ", error);
    }
    const std::optional<std::string> problem = ReadBackProblem(file, bytes, asSave);
    if (!problem) return;
    std::string outcome;
    if (previous && dv::Paths::WriteFileAtomic(file, *previous, &error))
        outcome = "; the previous save is back in place";
    else if (!previous)
        outcome = fs::remove(file, ec) ? "; nothing was saved" : "";
    if (backedUp) outcome += ", and kept in " + backup.filename().string();
    throw SaveError(SaveError::Failure::WriteFailed, file.string(), *problem + outcome);
}

} // namespace

fs::path SaveFiles::SavesDir() {
    return dv::Paths::DataDir() / savesFolderName;
}

fs::path SaveFiles::PathFor(std::string_view saveName) {
    return SavesDir() / (std::string(saveName) + extension);
}

std::vector<fs::path> SaveFiles::GetSavesFromDevice() {
    const fs::path folder = SavesDir();
    EnsureFolder(folder);
    struct Entry {
        fs::path path;
        fs::file_time_type written;
    };
    std::vector<Entry> entries;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code entryError;
        if (!it->is_regular_file(entryError)) continue;
        const fs::path& path = it->path();
        // Only whole saves: a temp file left by a write that was cut off is not one.
        if (path.extension() != extension) continue;
        const std::string stem = path.stem().string();
        if (stem == StartFileName || stem == LocationSaveFileName) continue;
        const fs::file_time_type written = it->last_write_time(entryError);
        if (entryError) continue;
        entries.push_back({path, written});
    }
    if (ec) dv::Log::Warning("[SaveFiles] cannot list '", folder.string(), "': ", ec.message());
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        return a.written != b.written ? a.written > b.written : a.path < b.path;
    });
    std::vector<fs::path> saves;
    saves.reserve(entries.size());
    for (Entry& e : entries)
        saves.push_back(std::move(e.path));
    return saves;
}

std::optional<fs::path> SaveFiles::GetLastSaveName() {
    std::vector<fs::path> saves = GetSavesFromDevice();
    if (saves.empty()) return std::nullopt;
    return std::move(saves.front());
}

std::string SaveFiles::NextQuickSaveName() {
    for (int n = 1;; ++n) {
        std::string name = QuicksaveFileName + std::to_string(n);
        std::error_code ec;
        if (!fs::exists(PathFor(name), ec)) return name;
    }
}

void SaveFiles::Write(const fs::path& file, const SaveDocument& document) {
    std::string text;
    try {
        text = SaveWriter::ToFileText(document);
    } catch (const SaveError& e) {
        throw SaveError(e.Why(), file.string(), e.Reason());
    }
    // A document for a scene that is no location (a test ground) has no reader to agree with.
    ReplaceSave(file, text, SaveVerifier::IsLocation(document.world.loc));
}

void SaveFiles::WriteText(const fs::path& file, std::string_view xml) {
    // Any text, a damaged one too (tests, the save tool): only its bytes are checked.
    ReplaceSave(file, ProtectionManager::Encrypt(xml), false);
}

fs::path SaveFiles::BackupOf(const fs::path& file) {
    fs::path backup = file;
    backup += backupExtension;
    return backup;
}

fs::path SaveFiles::WriteNewGame() {
    std::optional<std::string> text = dv::AssetDatabase::FindText(NewGameTemplate);
    if (!text)
        throw SaveError(SaveError::Failure::FileNotFound, NewGameTemplate,
                        "the new-game template is missing");
    const fs::path file = PathFor(StartFileName);
    // The asset is indented for whoever edits it; a save holds the markup alone.
    WriteText(file, SaveWriter::CompactXml(*text, NewGameTemplate));
    return file;
}

int SaveFiles::RemoveStaleTempFiles() {
    return dv::Paths::RemoveStaleTempFiles(SavesDir());
}

SaveDocument SaveFiles::Read(const fs::path& file, SaveReader::Records records) {
    std::string error;
    std::optional<std::string> bytes = dv::Paths::ReadFile(file, &error);
    if (!bytes) {
        std::error_code ec;
        if (!fs::exists(file, ec))
            throw SaveError(SaveError::Failure::FileNotFound, file.string(), "no such save");
        throw SaveError(SaveError::Failure::Unreadable, file.string(), error);
    }
    SaveDocument document = SaveReader::FromFileText(*bytes, file.string(), records);
    for (const std::string& warning : document.warnings)
        dv::Log::Warning("[SaveFiles] ", file.string(), ": ", warning);
    return document;
}

} // namespace Duskvane
