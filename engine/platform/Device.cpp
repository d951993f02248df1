/*
 * Answers questions about the Linux machine and passes URLs and clipboard text to whatever serves
 * them. Overrides, handlers and the cached device id share one DeviceState behind one mutex. URL
 * and clipboard handlers are copied out under the lock and called after it is released, so a
 * handler may call back into Device. The language goes from the environment through
 * LanguageFromLocale to a number, unless an override is set. The device id is read from a file in
 * the config directory, or made and written there.
 */
#include "engine/platform/Device.h"

#include "DuskvaneVersion.h"

#include "engine/core/Log.h"
#include "engine/platform/Paths.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <random>
#include <system_error>
#include <thread>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// POSIX leaves this declaration to the program; LaunchBrowser passes it on so the launcher sees
// the game's environment.
extern char** environ;

namespace dv {
namespace {

struct LanguageCode {
    std::string_view code; // ISO 639-1, plus the legacy codes glibc still accepts
    SystemLanguageId id;
};

// Codes are lower case because they are compared with the output of Lower. Several codes may share
// one id, as "he" and "iw" both give Hebrew.
constexpr LanguageCode languageCodes[] = {
    {"af", SystemLanguageId::Afrikaans},     {"ar", SystemLanguageId::Arabic},
    {"eu", SystemLanguageId::Basque},        {"be", SystemLanguageId::Belarusian},
    {"bg", SystemLanguageId::Bulgarian},     {"ca", SystemLanguageId::Catalan},
    {"zh", SystemLanguageId::Chinese},       {"cs", SystemLanguageId::Czech},
    {"da", SystemLanguageId::Danish},        {"nl", SystemLanguageId::Dutch},
    {"en", SystemLanguageId::English},       {"et", SystemLanguageId::Estonian},
    {"fo", SystemLanguageId::Faroese},       {"fi", SystemLanguageId::Finnish},
    {"fr", SystemLanguageId::French},        {"de", SystemLanguageId::German},
    {"el", SystemLanguageId::Greek},         {"he", SystemLanguageId::Hebrew},
    {"iw", SystemLanguageId::Hebrew},        {"hu", SystemLanguageId::Hungarian},
    {"is", SystemLanguageId::Icelandic},     {"id", SystemLanguageId::Indonesian},
    {"in", SystemLanguageId::Indonesian},    {"it", SystemLanguageId::Italian},
    {"ja", SystemLanguageId::Japanese},      {"ko", SystemLanguageId::Korean},
    {"lv", SystemLanguageId::Latvian},       {"lt", SystemLanguageId::Lithuanian},
    {"no", SystemLanguageId::Norwegian},     {"nb", SystemLanguageId::Norwegian},
    {"nn", SystemLanguageId::Norwegian},     {"pl", SystemLanguageId::Polish},
    {"pt", SystemLanguageId::Portuguese},    {"ro", SystemLanguageId::Romanian},
    {"ru", SystemLanguageId::Russian},       {"sr", SystemLanguageId::SerboCroatian},
    {"hr", SystemLanguageId::SerboCroatian}, {"bs", SystemLanguageId::SerboCroatian},
    {"sh", SystemLanguageId::SerboCroatian}, {"sk", SystemLanguageId::Slovak},
    {"sl", SystemLanguageId::Slovenian},     {"es", SystemLanguageId::Spanish},
    {"sv", SystemLanguageId::Swedish},       {"th", SystemLanguageId::Thai},
    {"tr", SystemLanguageId::Turkish},       {"uk", SystemLanguageId::Ukrainian},
    {"vi", SystemLanguageId::Vietnamese},
};

std::string Lower(std::string_view text) {
    std::string out(text);
    // ASCII only: locale names are ASCII, and std::tolower would follow the very locale being parsed.
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// Accepts a territory or a script in either case: "TW" and "Hant" both give ChineseTraditional. An
// empty or unlisted region stays plain Chinese.
SystemLanguageId ChineseVariant(std::string_view region) {
    const std::string r = Lower(region);
    if (r == "cn" || r == "sg" || r == "hans") return SystemLanguageId::ChineseSimplified;
    if (r == "tw" || r == "hk" || r == "mo" || r == "hant") return SystemLanguageId::ChineseTraditional;
    return SystemLanguageId::Chinese;
}

// A variable that is set but empty counts as unset, so LC_ALL="" lets the search go on to
// LC_MESSAGES.
std::optional<std::string> Env(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') return std::nullopt;
    return std::string(value);
}

std::string LocaleFromEnvironment() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (auto value = Env(name)) return *value;
    if (auto list = Env("LANGUAGE")) {
        // A priority list "de_DE:de:en"; empty entries are allowed and skipped.
        size_t start = 0;
        // For "::de" the first two passes find empty entries and move start to 1 and then 2, where
        // "de" is returned. After the last entry start becomes size + 1, which ends the loop.
        while (start <= list->size()) {
            size_t end = list->find(':', start);
            if (end == std::string::npos) end = list->size();
            if (end > start) return list->substr(start, end - start);
            start = end + 1;
        }
    }
    // An empty name is read as English by LanguageFromLocale.
    return {};
}

// Log lines must stay one line whatever a caller passes in.
std::string Printable(std::string_view text) {
    std::string out;
    // Only the first 200 bytes are kept, so a 250 byte text gives 203 with the dots. Control
    // characters, line breaks among them, become '?', while bytes from 0x80 up pass so that UTF-8
    // text stays readable.
    for (char c : text.substr(0, 200)) {
        unsigned char u = static_cast<unsigned char>(c);
        out += (u < 0x20 || u == 0x7f) ? '?' : c;
    }
    if (text.size() > 200) out += "...";
    return out;
}

// Only the text is lowered, so the prefix must be given in lower case. The size test comes first
// because a shorter text can never match.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && Lower(text.substr(0, prefix.size())) == prefix;
}

// Gives nullptr for an acceptable URL, else a string literal with the reason, which the caller can
// log without owning it.
const char* URLProblem(std::string_view url) {
    size_t rest;
    if (StartsWithNoCase(url, "http://"))
        rest = 7;
    else if (StartsWithNoCase(url, "https://"))
        rest = 8;
    else
        return "only http and https URLs are opened";
    if (rest == url.size() || url[rest] == '/' || url[rest] == '?' || url[rest] == '#')
        return "the URL has no host";
    for (char c : url) {
        unsigned char u = static_cast<unsigned char>(c);
        // The test needs the unsigned value: as a signed char, a byte from 0x80 up would be
        // negative and pass for a control character.
        if (u <= 0x20 || u == 0x7f) return "the URL holds a space or a control character";
    }
    return nullptr;
}

// Accepts exactly the form NewDeviceId writes; upper-case digits are refused.
bool IsDeviceId(std::string_view text) {
    return text.size() == 32 && std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

std::array<unsigned char, 16> RandomBytes() {
    std::array<unsigned char, 16> bytes{};
    int fd = open("/dev/urandom", O_RDONLY | O_CLOEXEC);
    size_t got = 0;
    if (fd >= 0) {
        while (got < bytes.size()) {
            ssize_t n = read(fd, bytes.data() + got, bytes.size() - got);
            // A signal can interrupt the read before any byte arrives; that is a retry, while an
            // error or end of file leaves the loop for the fallback below.
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            got += static_cast<size_t>(n);
        }
        close(fd);
    }
    // Reached when the device could not be opened or gave too little. All 16 bytes are drawn
    // again, including those already read.
    if (got < bytes.size()) {
        std::random_device device;
        for (unsigned char& b : bytes)
            b = static_cast<unsigned char>(device());
    }
    return bytes;
}

// Each of the 16 bytes gives two digits, high half first, for 32 in all: 0x3f becomes "3f".
std::string NewDeviceId() {
    static constexpr char digits[] = "0123456789abcdef";
    std::string id;
    for (unsigned char b : RandomBytes()) {
        id += digits[b >> 4];
        id += digits[b & 0xf];
    }
    return id;
}

// True means that the launcher process was started, not that a page was shown.
bool LaunchBrowser(const std::string& url) {
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    // The launcher must not inherit the game's blocked or ignored signals, nor die with its process group.
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attr, &none);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    sigaddset(&defaults, SIGCHLD);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    // Group 0 puts the child in a new process group whose id is its own pid.
    posix_spawnattr_setpgroup(&attr, 0);
    // The mask, the default signals and the group set above take effect only if their flags are
    // named here.
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);

    std::string program = "xdg-open";
    std::string argument = url; // one argument, no shell: nothing in it is interpreted
    // argv wants writable char pointers, hence the two local strings, which must live until the
    // spawn call returns.
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    // Searches PATH for the program and returns the error number itself, so rc is used for the
    // message and not errno.
    int rc = posix_spawnp(&pid, program.c_str(), nullptr, &attr, argv, environ);
    posix_spawnattr_destroy(&attr);
    if (rc != 0) {
        Log::Warning("[Device] cannot start xdg-open for '", Printable(url),
                     "': ", std::generic_category().message(rc));
        return false;
    }
    // Waiting on this one pid reaps it without touching SIGCHLD, which the game may use for itself.
    try {
        // The pid is captured by value because this function returns while the detached thread is
        // still waiting.
        std::thread([pid] {
            int status = 0;
            while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
        }).detach();
    } catch (const std::system_error& e) {
        // Without a thread the browser still opens, so the result stays true; only the finished
        // child's process entry remains until the game exits.
        Log::Debug("[Device] xdg-open ", pid, " is left unreaped: ", e.what());
    }
    return true;
}

// The mutex guards every other member. An empty openURL means LaunchBrowser, and an empty
// clipboard means clipboardText is used.
struct DeviceState {
    std::mutex mutex;
    std::optional<int> languageOverride;
    std::optional<std::string> deviceId;
    std::function<bool(std::string_view)> openURL;
    Device::ClipboardHandler clipboard;
    std::string clipboardText; // used while no window provides a clipboard
    bool clipboardInfoLogged = false;
};

// A function-local static is built on first use, and the language makes that safe when several
// threads arrive at once.
DeviceState& State() {
    static DeviceState state;
    return state;
}

} // namespace

SystemLanguageId LanguageFromLocale(std::string_view locale) {
    // Drops the encoding and modifier: "de_DE.UTF-8" becomes "de_DE", which splits into "de" and
    // "DE" and gives German. "C.UTF-8" becomes "C" and so English.
    std::string_view name = locale.substr(0, locale.find_first_of(".@"));
    if (name.empty() || name == "C" || name == "POSIX") return SystemLanguageId::English;
    size_t separator = name.find_first_of("_-");
    const std::string language = Lower(name.substr(0, separator));
    std::string_view region =
        separator == std::string_view::npos ? std::string_view() : name.substr(separator + 1);
    // Chinese is the one language whose region decides the result, so it is handled before the
    // table.
    if (language == "zh") return ChineseVariant(region);
    for (const LanguageCode& entry : languageCodes)
        if (entry.code == language) return entry.id;
    return SystemLanguageId::Unknown;
}

std::string Device::PlatformName() {
    return "Linux";
}

bool Device::IsMobile() {
    return false;
}

int Device::SystemMemoryMB() {
    long pages = sysconf(_SC_PHYS_PAGES);
    long pageSize = sysconf(_SC_PAGESIZE);
    long long bytes = 0;
    if (pages > 0 && pageSize > 0) {
        // Widened before multiplying, so the product is computed in 64 bits even where long has
        // 32.
        bytes = static_cast<long long>(pages) * pageSize;
    } else {
        std::ifstream meminfo("/proc/meminfo");
        std::string label;
        long long kb = 0;
        // Each line is read as a label and a number, and the ignore below drops the unit. A line
        // of another form stops the loop and leaves bytes at 0.
        while (meminfo >> label >> kb) {
            if (label == "MemTotal:") {
                bytes = kb * 1024;
                break;
            }
            meminfo.ignore(LLONG_MAX, '\n');
        }
    }
    // Rounds down to whole mebibytes and caps at INT_MAX: 8192000 kB gives 8000.
    return static_cast<int>(std::min<long long>(bytes / (1024 * 1024), INT_MAX));
}

std::string Device::ApplicationVersion() {
    return DUSKVANE_VERSION;
}

int Device::SystemLanguage() {
    {
        DeviceState& s = State();
        std::lock_guard lock(s.mutex);
        // An override skips the environment altogether. Without one, the environment is read again
        // on each call, after the lock is released.
        if (s.languageOverride) return *s.languageOverride;
    }
    return static_cast<int>(LanguageFromLocale(LocaleFromEnvironment()));
}

void Device::SetSystemLanguageOverride(std::optional<int> language) {
    DeviceState& s = State();
    std::lock_guard lock(s.mutex);
    s.languageOverride = language;
}

// The lock is held from the cache check to the end, so two threads asking first get the same id.
// Paths takes its own lock meanwhile and must therefore not call into Device.
std::string Device::DeviceUniqueIdentifier() {
    DeviceState& s = State();
    std::lock_guard lock(s.mutex);
    if (s.deviceId) return *s.deviceId;

    const std::filesystem::path file = Paths::ConfigDir() / "device-id";
    std::error_code ec;
    if (std::filesystem::exists(file, ec)) {
        std::string error;
        if (std::optional<std::string> bytes = Paths::ReadFile(file, &error)) {
            std::string_view text = *bytes;
            // The file is written with a newline after the id, which has to go before the length
            // check.
            while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
                text.remove_suffix(1);
            if (IsDeviceId(text)) {
                s.deviceId = std::string(text);
                return *s.deviceId;
            }
            Log::Warning("[Device] '", file.string(), "' does not hold a device id; making a new one");
        } else {
            Log::Warning("[Device] ", error, "; making a new device id");
        }
    }

    std::string id = NewDeviceId();
    std::string error;
    if (!Paths::WriteFileAtomic(file, id + "\n", &error))
        Log::Warning("[Device] cannot keep the device id: ", error, "; it will change on the next start");
    // Cached even when the write failed, so the id stays the same for the rest of this run.
    s.deviceId = id;
    return id;
}

bool Device::OpenURL(std::string_view url) {
    // Checked before the handler is looked up, so an installed handler sees only URLs that pass.
    if (const char* problem = URLProblem(url)) {
        Log::Warning("[Device] refusing to open '", Printable(url), "': ", problem);
        return false;
    }
    std::function<bool(std::string_view)> handler;
    {
        DeviceState& s = State();
        std::lock_guard lock(s.mutex);
        handler = s.openURL;
    }
    if (handler) return handler(url);
    return LaunchBrowser(std::string(url));
}

void Device::SetOpenURLHandler(std::function<bool(std::string_view)> handler) {
    DeviceState& s = State();
    std::lock_guard lock(s.mutex);
    s.openURL = std::move(handler);
}

void Device::SetClipboardText(std::string_view text) {
    DeviceState& s = State();
    std::function<void(std::string_view)> set;
    {
        std::lock_guard lock(s.mutex);
        set = s.clipboard.set;
        if (!set) {
            if (!s.clipboardInfoLogged)
                Log::Info("[Device] clipboard unavailable without a window; keeping the text in memory");
            // The notice appears once, not at every copy, until ResetForTests clears the flag.
            s.clipboardInfoLogged = true;
            s.clipboardText = std::string(text);
            return;
        }
    }
    set(text);
}

std::string Device::GetClipboardText() {
    DeviceState& s = State();
    std::function<std::string()> get;
    {
        std::lock_guard lock(s.mutex);
        get = s.clipboard.get;
        // Gives the last text kept without a handler, or an empty string if there was none. Text
        // set through a handler is not kept here.
        if (!get) return s.clipboardText;
    }
    return get();
}

void Device::SetClipboardHandler(ClipboardHandler handler) {
    DeviceState& s = State();
    std::lock_guard lock(s.mutex);
    // Half a clipboard would make a copy read back something else than was set.
    if (!handler.set || !handler.get) handler = {};
    s.clipboard = std::move(handler);
}

// The id file stays on disk, so the next request reads the same id again if the file was written
// and the config directory is unchanged.
void Device::ResetForTests() {
    DeviceState& s = State();
    std::lock_guard lock(s.mutex);
    s.languageOverride.reset();
    s.deviceId.reset();
    s.openURL = nullptr;
    s.clipboard = {};
    s.clipboardText.clear();
    s.clipboardInfoLogged = false;
}

} // namespace dv
