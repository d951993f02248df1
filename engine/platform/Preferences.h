// The per-application key/value store that holds the player's settings outside the save files.
// Values are typed (int, float, text), kept in memory and written whole to one XML file. A file that
// cannot be read is set aside and the store starts empty rather than failing the game; a bad entry
// costs only that entry.
#pragma once

#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <variant>

namespace dv {

class Preferences {
public:
    /// Loads `file` now; a missing file is an empty store. One that cannot be read or parsed (or is
    /// not a regular file) is moved to "<file>.damaged"; bad entries are skipped with a warning and
    /// the file copied there. Where it cannot be set aside it is left alone and never written over.
    explicit Preferences(std::filesystem::path file);
    ~Preferences(); ///< writes pending changes
    Preferences(const Preferences&) = delete;
    Preferences& operator=(const Preferences&) = delete;

    /// The application's store, ConfigDir()/"preferences.xml", loaded on first use.
    static Preferences& Instance();
    /// Writes and drops the application's store so that the next Instance() loads it again from the
    /// current ConfigDir() (tests point it at a temp dir).
    static void ResetInstanceForTests();

    // A key stored with another type reads as the default.
    int GetInt(std::string_view key, int def = 0) const;
    float GetFloat(std::string_view key, float def = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view def = "") const;
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value); ///< NaN and infinities are refused with a warning
    void SetString(std::string_view key, std::string_view value); ///< text ends at an embedded NUL

    bool HasKey(std::string_view key) const; ///< of any type; an empty text is a presence flag
    void DeleteKey(std::string_view key);
    void DeleteAll();

    /// Writes the file if anything changed since the last write. A failure is logged, the values stay.
    void Save();
    /// On (the default), every change is written at once, so values survive a crash of the game.
    void SetAutoSave(bool on);
    bool AutoSave() const;

    const std::filesystem::path& FilePath() const { return file; }

    using Value = std::variant<int, float, std::string>;

private:
    void Load();
    void SetAside(const std::string& why, bool startEmpty);
    void Changed(); // caller holds the mutex
    void SaveLocked();
    template <class T> T GetTyped(std::string_view key, T def, const char* typeName) const;
    void Set(std::string_view key, Value value);

    std::filesystem::path file;
    std::map<std::string, Value, std::less<>> values;
    mutable std::set<std::string, std::less<>> mismatchReported; // keys already logged once
    mutable std::mutex mutex;
    bool dirty = false;
    bool autoSave = true;
    bool writable = true;             // false once a damaged file could not be set aside
    bool saveFailureReported = false; // a failing disk logs once until a write succeeds again
};

} // namespace dv
