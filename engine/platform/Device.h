// Questions the game asks about the machine it runs on: platform, memory, language, a stable id,
// plus the system browser and the clipboard. Headless by default; a window front end installs the
// clipboard, and tests replace the browser and the language through the hooks below.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace dv {

/// The device's system-language numbering; the game stores these numbers in its settings.
enum class SystemLanguageId : int {
    Afrikaans = 0,
    Arabic = 1,
    Basque = 2,
    Belarusian = 3,
    Bulgarian = 4,
    Catalan = 5,
    Chinese = 6,
    Czech = 7,
    Danish = 8,
    Dutch = 9,
    English = 10,
    Estonian = 11,
    Faroese = 12,
    Finnish = 13,
    French = 14,
    German = 15,
    Greek = 16,
    Hebrew = 17,
    Hungarian = 18,
    Icelandic = 19,
    Indonesian = 20,
    Italian = 21,
    Japanese = 22,
    Korean = 23,
    Latvian = 24,
    Lithuanian = 25,
    Norwegian = 26,
    Polish = 27,
    Portuguese = 28,
    Romanian = 29,
    Russian = 30,
    SerboCroatian = 31,
    Slovak = 32,
    Slovenian = 33,
    Spanish = 34,
    Swedish = 35,
    Thai = 36,
    Turkish = 37,
    Ukrainian = 38,
    Vietnamese = 39,
    ChineseSimplified = 40,
    ChineseTraditional = 41,
    Unknown = 42,
};

/// Maps a POSIX locale name ("de_DE.UTF-8", "sr_RS@latin", "pt-BR") to a language. "C", "POSIX" and
/// empty are English; a language code not in the numbering is Unknown.
SystemLanguageId LanguageFromLocale(std::string_view locale);

class Device {
public:
    struct ClipboardHandler {
        std::function<void(std::string_view)> set;
        std::function<std::string()> get;
    };

    static std::string PlatformName(); ///< "Linux"
    static bool IsMobile();            ///< false on a desktop build
    static int SystemMemoryMB();       ///< physical memory; 0 when it cannot be read
    static std::string ApplicationVersion();

    /// The language from LC_ALL, LC_MESSAGES, LANG (first set one), else LANGUAGE's first entry,
    /// as a SystemLanguageId number. The override wins when set.
    static int SystemLanguage();
    static void SetSystemLanguageOverride(std::optional<int> language);

    /// 32 lower-case hex digits, made once per installation and kept in ConfigDir()/"device-id".
    static std::string DeviceUniqueIdentifier();

    /// Opens an http or https URL in the system browser without waiting for it. Anything else, or a
    /// URL with spaces or control characters, is refused with a warning and gives false.
    static bool OpenURL(std::string_view url);
    /// Replaces the browser launch (tests, automation); an empty function restores it.
    static void SetOpenURLHandler(std::function<bool(std::string_view)> handler);

    /// Goes to the installed handler; without one the text is kept in memory for GetClipboardText.
    static void SetClipboardText(std::string_view text);
    static std::string GetClipboardText();
    static void SetClipboardHandler(ClipboardHandler handler); ///< needs both functions; else removes it

    static void ResetForTests(); ///< drops overrides, handlers, the kept clipboard and the cached id
};

} // namespace dv
