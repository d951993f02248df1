// Where the game keeps its files, and the two file operations everything persistent goes through.
// The directories are resolved once and created on first use; writes replace a file whole or not at all.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace dv {

class Paths {
public:
    /// Saves and other persistent data. Order: override (--data-dir), $DUSKVANE_DATA_DIR,
    /// $XDG_DATA_HOME/duskvane, $HOME/.local/share/duskvane. Falls back to a temp dir with a warning:
    /// "<tmp>/duskvane-UID/data", made 0700 and used only when it is this user's own private
    /// directory (else a fresh one of a random name); empty when no safe one can be made.
    static std::filesystem::path DataDir();
    /// Preferences and the device id. Order: override, $DUSKVANE_CONFIG_DIR, $XDG_CONFIG_HOME/duskvane,
    /// $HOME/.config/duskvane. Falls back like DataDir().
    static std::filesystem::path ConfigDir();
    /// What the player must be told when DataDir() or ConfigDir() fell back to a temp dir, whose
    /// saves the system may delete; empty when neither did. Resolves both.
    static std::string FallbackNotice();
    /// Whether `dir` exists as a writable directory or can be made one; `error` says why not. For a
    /// directory the player names, where falling back would hide the saves somewhere else.
    static bool UsableDirectory(const std::filesystem::path& dir, std::string* error = nullptr);

    static void SetDataDirOverride(const std::filesystem::path& dir);   ///< empty path clears it
    static void SetConfigDirOverride(const std::filesystem::path& dir); ///< empty path clears it
    static void ResetForTests(); ///< drops overrides and resolved directories

    /// Replaces `target` with `bytes` through a synced temp file in the same directory. A symbolic
    /// link is written through to the file it names; a target that exists and is not a regular file
    /// (a directory, device, FIFO, socket) is refused. On failure the old file is untouched, no temp
    /// file is left, and `error` (if given) says why.
    static bool WriteFileAtomic(const std::filesystem::path& target, std::string_view bytes,
                                std::string* error = nullptr);
    /// Whole file as bytes; empty optional and `error` set when it is missing, unreadable or not a
    /// regular file (a FIFO or a device would block or never end).
    static std::optional<std::string> ReadFile(const std::filesystem::path& file,
                                               std::string* error = nullptr);
    /// Deletes the temp files that writes killed part way left in `dir`: only names WriteFileAtomic
    /// makes, of processes no longer running. Returns how many went; called once at start-up for
    /// each directory the game writes to.
    static int RemoveStaleTempFiles(const std::filesystem::path& dir);
};

} // namespace dv
