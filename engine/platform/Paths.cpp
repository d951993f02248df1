/*
 * Finds the data and config directories, reads files whole and replaces them atomically. Candidate
 * proposes a directory, and Resolve creates it and remembers it in PathsState until an override or
 * a reset clears it; if that fails, a private folder under the temp directory takes its place. A
 * write goes to a temp file beside the target, is synced, and is then renamed over it. The temp
 * name carries the writer's process id, by which RemoveStaleTempFiles tells an abandoned file from
 * one still in use.
 */
#include "engine/platform/Paths.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <limits>
#include <memory>
#include <mutex>
#include <system_error>
#include <utility>

#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace dv {
namespace fs = std::filesystem;

namespace {

// Describes one directory so that data and config can share the same search code; only the names
// differ.
struct DirKind {
    const char* what;   // for messages and the temp fallback
    const char* ownEnv; // our own variable, wins over XDG
    const char* xdgEnv;
    const char* homeSuffix; // XDG default below $HOME
};

constexpr DirKind dataKind{"data", "DUSKVANE_DATA_DIR", "XDG_DATA_HOME", ".local/share"};
constexpr DirKind configKind{"config", "DUSKVANE_CONFIG_DIR", "XDG_CONFIG_HOME", ".config"};

// resolved also holds a fallback, even an empty path when none could be made. Unset means that
// Resolve has to choose again.
struct DirState {
    fs::path overrideDir;
    std::optional<fs::path> resolved;
    std::string fallbackNotice; ///< why the directory is a temporary one; empty when it is not
};

// The mutex guards both directories; the helpers below that take a DirState expect the caller to
// hold it.
struct PathsState {
    std::mutex mutex;
    DirState data;
    DirState config;
};

PathsState& State() {
    static PathsState state;
    return state;
}

// An empty variable counts as unset, so the search moves on to the next source.
std::optional<std::string> Env(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') return std::nullopt;
    return std::string(value);
}

std::optional<fs::path> HomeDir() {
    if (auto home = Env("HOME")) return fs::path(*home);
    // Services and some sandboxes run without HOME; the password database still knows it.
    if (const passwd* pw = getpwuid(getuid()); pw != nullptr && pw->pw_dir != nullptr && *pw->pw_dir != '\0')
        return fs::path(pw->pw_dir);
    return std::nullopt;
}

std::string ErrnoText(int err) {
    return std::generic_category().message(err);
}

// The first source that is set wins: override, own variable, XDG variable, home. With only
// HOME=/home/user, the data directory becomes /home/user/.local/share/duskvane.
std::optional<fs::path> Candidate(const DirKind& kind, const fs::path& overrideDir) {
    if (!overrideDir.empty()) return overrideDir;
    // Used as it stands, without a "duskvane" folder added; a relative value is made absolute in
    // Resolve.
    if (auto own = Env(kind.ownEnv)) return fs::path(*own);
    // The XDG rules say a relative value is invalid and must be ignored.
    if (auto xdg = Env(kind.xdgEnv); xdg && fs::path(*xdg).is_absolute()) return fs::path(*xdg) / "duskvane";
    if (auto home = HomeDir()) return *home / kind.homeSuffix / "duskvane";
    return std::nullopt;
}

// Makes missing parents too, and succeeds for a directory that already exists. On failure ec holds
// the reason, which callers put in their messages.
bool EnsureDirectory(const fs::path& dir, std::error_code& ec) {
    ec.clear();
    fs::create_directories(dir, ec);
    if (ec) return false;
    if (!fs::is_directory(dir, ec)) {
        // is_directory can answer no without an error, so one is supplied; otherwise the caller
        // would see a failure with no reason.
        if (!ec) ec = std::make_error_code(std::errc::not_a_directory);
        return false;
    }
    return true;
}

// A folder of ours alone: a directory (not a link), owned by this user, closed to everyone else.
bool PrivateDirectory(const fs::path& dir) {
    // An existing entry is not a failure yet: the checks below decide whether it can be used.
    if (mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) return false;
    struct stat st {};
    // lstat looks at the entry itself, so a symbolic link fails the directory test instead of
    // being followed.
    if (lstat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != getuid()) return false;
    // 077 picks the group and other bits: mode 0755 leaves 055, so chmod has to close the folder
    // before it is accepted.
    return (st.st_mode & 077) == 0 || chmod(dir.c_str(), 0700) == 0;
}

// Another user can make /tmp/duskvane-UID first (to read or swap the saves in it); then a fresh
// folder of a random name is made instead.
fs::path TempFallback(const DirKind& kind) {
    std::error_code ec;
    fs::path base = fs::temp_directory_path(ec);
    if (ec) base = "/tmp";
    fs::path dir = base / ("duskvane-" + std::to_string(getuid()));
    if (!PrivateDirectory(dir)) {
        // mkdtemp replaces the X's in this buffer with the name it made, so the string must be
        // writable and is read back afterwards.
        std::string pattern = (base / ("duskvane-" + std::to_string(getuid()) + "-XXXXXX")).string();
        dir = mkdtemp(pattern.data()) != nullptr ? fs::path(pattern) : fs::path();
    }
    // The kind gets its own subfolder, such as duskvane-1000/data, which must pass the same test
    // as its parent.
    if (!dir.empty() && PrivateDirectory(dir / kind.what)) return dir / kind.what;
    return fs::path(); // nowhere safe: every write fails and says so
}

fs::path UseFallback(const DirKind& kind, DirState& state, const std::string& why) {
    const fs::path fallback = TempFallback(kind);
    state.fallbackNotice =
        why + "; using '" + fallback.string() + "' instead, which the system may empty at the next restart";
    Log::Warning("[Paths] ", state.fallbackNotice);
    // Remembered like a normal result, so later calls neither repeat the warning nor make another
    // random folder.
    state.resolved = fallback;
    return fallback;
}

// Creates the directory as well as choosing it. The caller must hold the state's mutex, since the
// result is stored in state.
fs::path Resolve(const DirKind& kind, DirState& state) {
    if (state.resolved) return *state.resolved;
    std::optional<fs::path> dir = Candidate(kind, state.overrideDir);
    if (dir) {
        std::error_code ec;
        // Made absolute so that a later change of the working directory does not move it.
        fs::path absolute = fs::absolute(*dir, ec);
        // If no absolute form can be found, the path is tried as given.
        if (!ec) dir = absolute;
        if (EnsureDirectory(*dir, ec)) {
            state.resolved = *dir;
            return *dir;
        }
        // A chosen directory that cannot be created leads straight to the temp folder; the later
        // sources in Candidate are not tried.
        return UseFallback(kind, state,
                           "cannot create the " + std::string(kind.what) + " directory '" + dir->string() +
                               "': " + ec.message());
    }
    return UseFallback(kind, state, "no home directory for the " + std::string(kind.what) + " directory");
}

// Removes the temp file on every way out of WriteFileAtomic that did not rename it.
class TempFile {
public:
    // Takes over a file that already exists under this path; the descriptor is handed in through
    // Fd().
    explicit TempFile(fs::path path) : path_(std::move(path)) {}
    ~TempFile() {
        // Closing and unlinking are separate because the file may already be closed while its name
        // still has to go.
        if (fd_ >= 0) close(fd_);
        if (!path_.empty()) unlink(path_.c_str());
    }
    // A copy would close the same descriptor and unlink the same path twice.
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;

    int& Fd() { return fd_; }
    const fs::path& Path() const { return path_; }
    // Called after the rename: with the path empty, the destructor has nothing to unlink.
    void Keep() { path_.clear(); }

private:
    fs::path path_;
    int fd_ = -1;
};

// Tells apart temp files written by threads of one process, whose pid is the same.
std::atomic<unsigned> tempCounter{0};

constexpr std::string_view tempMarker = ".tmp.";

// Process 1234 writing save.json for the first time gets "save.json.tmp.1234.0". TempWriter parses
// this form, so the two must change together.
std::string TempName(const fs::path& target) {
    return target.filename().string() + std::string(tempMarker) + std::to_string(getpid()) + "." +
           std::to_string(tempCounter.fetch_add(1));
}

bool AllDigits(std::string_view text) {
    // 18 digits always fit in a long long, so the std::stoll in TempWriter cannot overflow.
    return !text.empty() && text.size() <= 18 &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The writer's process id when `name` is one of TempName's names ("<file>.tmp.<pid>.<n>").
std::optional<pid_t> TempWriter(std::string_view name) {
    // The last marker counts, since the target's own name may contain ".tmp." too. A marker at
    // position 0 has no file name before it and is refused.
    const size_t marker = name.rfind(tempMarker);
    if (marker == std::string_view::npos || marker == 0) return std::nullopt;
    std::string_view rest = name.substr(marker + tempMarker.size());
    const size_t dot = rest.find('.');
    if (dot == std::string_view::npos || !AllDigits(rest.substr(0, dot)) || !AllDigits(rest.substr(dot + 1)))
        return std::nullopt;
    const long long pid = std::stoll(std::string(rest.substr(0, dot)));
    // Zero and negative values would make kill address process groups, and a larger value would
    // not survive the cast to pid_t.
    if (pid <= 0 || pid > std::numeric_limits<pid_t>::max()) return std::nullopt;
    return static_cast<pid_t>(pid);
}

bool ProcessRuns(pid_t pid) {
    // Signal 0 sends nothing and only tests for the process. EPERM means that it exists but
    // belongs to another user.
    return pid == getpid() || kill(pid, 0) == 0 || errno == EPERM;
}

// The file a write of `target` must replace: symbolic links followed to the end, so that a link
// stays a link and its target gets the new bytes.
std::optional<fs::path> FinalTarget(fs::path target, std::string& why) {
    // The limit ends a loop of links, such as two that point at each other, which is then reported
    // as ELOOP.
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        if (lstat(target.c_str(), &st) != 0) {
            // A missing file is a valid target: the write creates it, also at the end of a
            // dangling link.
            if (errno == ENOENT) return target;
            why = "cannot replace '" + target.string() + "': " + ErrnoText(errno);
            return std::nullopt;
        }
        if (!S_ISLNK(st.st_mode)) {
            if (S_ISREG(st.st_mode)) return target;
            why = "cannot replace '" + target.string() + "': not a regular file";
            return std::nullopt;
        }
        std::error_code ec;
        const fs::path link = fs::read_symlink(target, ec);
        if (ec) {
            why = "cannot replace '" + target.string() + "': " + ec.message();
            return std::nullopt;
        }
        // A relative link counts from the folder that holds it: /a/save pointing to "b/save" leads
        // to /a/b/save.
        target = link.is_absolute() ? link : target.parent_path() / link;
    }
    why = "cannot replace '" + target.string() + "': " + ErrnoText(ELOOP);
    return std::nullopt;
}

} // namespace

fs::path Paths::DataDir() {
    PathsState& s = State();
    std::lock_guard lock(s.mutex);
    return Resolve(dataKind, s.data);
}

fs::path Paths::ConfigDir() {
    PathsState& s = State();
    std::lock_guard lock(s.mutex);
    return Resolve(configKind, s.config);
}

std::string Paths::FallbackNotice() {
    PathsState& s = State();
    std::lock_guard lock(s.mutex);
    // Both directories are resolved first because a notice is only written while resolving; asking
    // for it can therefore create them.
    Resolve(dataKind, s.data);
    Resolve(configKind, s.config);
    std::string notice = s.data.fallbackNotice;
    // The line break goes in only when both notices have text.
    if (!notice.empty() && !s.config.fallbackNotice.empty()) notice += "\n";
    return notice + s.config.fallbackNotice;
}

// Creates the directory if it is missing, so a check that succeeds leaves it in place. An error
// from EnsureDirectory skips the access test and is reported as it is.
bool Paths::UsableDirectory(const fs::path& dir, std::string* error) {
    std::error_code ec;
    if (dir.empty())
        ec = std::make_error_code(std::errc::no_such_file_or_directory);
    else if (EnsureDirectory(dir, ec) && access(dir.c_str(), W_OK | X_OK) != 0)
        ec = std::error_code(errno, std::generic_category());
    if (!ec) return true;
    if (error) *error = "cannot use '" + dir.string() + "' as a directory: " + ec.message();
    return false;
}

// Takes effect at the next DataDir call, which resolves again; an empty path removes the override.
void Paths::SetDataDirOverride(const fs::path& dir) {
    PathsState& s = State();
    std::lock_guard lock(s.mutex);
    s.data.overrideDir = dir;
    s.data.resolved.reset();
}

void Paths::SetConfigDirOverride(const fs::path& dir) {
    PathsState& s = State();
    std::lock_guard lock(s.mutex);
    s.config.overrideDir = dir;
    s.config.resolved.reset();
}

void Paths::ResetForTests() {
    PathsState& s = State();
    std::lock_guard lock(s.mutex);
    s.data = {};
    s.config = {};
}

// Until the rename, the target keeps its old content, and each failure before it returns through
// TempFile's destructor, which removes the partial file.
bool Paths::WriteFileAtomic(const fs::path& requested, std::string_view bytes, std::string* error) {
    auto fail = [error](std::string why) {
        if (error) *error = std::move(why);
        return false;
    };
    // A path that ends in a slash, such as "saves/", has no file name.
    if (!requested.has_filename()) return fail("'" + requested.string() + "' names no file");
    std::string why;
    const std::optional<fs::path> resolved = FinalTarget(requested, why);
    if (!resolved) return fail(why);
    const fs::path& target = *resolved;
    const fs::path dir = target.has_parent_path() ? target.parent_path() : fs::path(".");

    // Same directory as the target, so the final rename never crosses a file system.
    std::unique_ptr<TempFile> temp;
    int openErr = 0;
    // A taken name is tried again with the next counter value, at most 8 times; any other error
    // would not go away and fails at once.
    for (int attempt = 0; attempt < 8 && !temp; ++attempt) {
        fs::path name = dir / TempName(target);
        // O_EXCL refuses an existing entry, so another writer's temp file is never opened or
        // truncated.
        int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd >= 0) {
            temp = std::make_unique<TempFile>(name);
            temp->Fd() = fd;
        } else {
            openErr = errno;
            if (openErr != EEXIST)
                return fail("cannot create a temp file next to '" + target.string() +
                            "': " + ErrnoText(openErr));
        }
    }
    if (!temp)
        return fail("cannot create a temp file next to '" + target.string() + "': " + ErrnoText(openErr));

    const char* p = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        ssize_t n = write(temp->Fd(), p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return fail("cannot write '" + temp->Path().string() + "': " + ErrnoText(errno));
        }
        // write may take fewer bytes than asked; the loop goes on with the rest.
        p += n;
        left -= static_cast<size_t>(n);
    }
    // Without the sync a crash right after the rename can leave an empty file under the old name.
    if (fsync(temp->Fd()) != 0)
        return fail("cannot sync '" + temp->Path().string() + "': " + ErrnoText(errno));
    // Ownership leaves TempFile before the close, so its destructor cannot close the same number
    // again after another thread has reused it.
    int fd = std::exchange(temp->Fd(), -1);
    // A delayed write error may show up only here, so it is checked while the old file is still in
    // place.
    if (close(fd) != 0) return fail("cannot close '" + temp->Path().string() + "': " + ErrnoText(errno));

    std::error_code ec;
    // Replaces the target in one step: a reader opening it sees the old file or the new one, never
    // a part.
    fs::rename(temp->Path(), target, ec);
    if (ec) return fail("cannot replace '" + target.string() + "': " + ec.message());
    temp->Keep();

    // Makes the rename itself durable; the data is already safe, so a failure here is not reported.
    int dirFd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        fsync(dirFd);
        close(dirFd);
    }
    return true;
}

std::optional<std::string> Paths::ReadFile(const fs::path& file, std::string* error) {
    auto fail = [&](std::string why) -> std::optional<std::string> {
        if (error) *error = "cannot read '" + file.string() + "': " + std::move(why);
        return std::nullopt;
    };
    // Non-blocking until it is known to be a regular file: opening a FIFO would wait for a writer.
    int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return fail(ErrnoText(errno));
    struct stat st {};
    if (fstat(fd, &st) != 0) {
        // Saved first because close may change errno.
        const int err = errno;
        close(fd);
        return fail(ErrnoText(err));
    }
    if (!S_ISREG(st.st_mode)) {
        close(fd);
        return fail(S_ISDIR(st.st_mode) ? ErrnoText(EISDIR) : std::string("not a regular file"));
    }
    // The type is known by now, so reads go back to the normal blocking mode.
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    std::string bytes;
    // The size is only a hint for the allocation. The loop reads until end of file, so a file that
    // grows meanwhile or reports size 0 is still read.
    if (st.st_size > 0) bytes.reserve(static_cast<size_t>(st.st_size));
    char buffer[16384];
    for (;;) {
        ssize_t n = read(fd, buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            int err = errno;
            close(fd);
            return fail(ErrnoText(err));
        }
        bytes.append(buffer, static_cast<size_t>(n));
    }
    close(fd);
    return bytes;
}

// Returns how many files were removed, looking at this directory only and not below it. A
// directory that cannot be opened gives 0.
int Paths::RemoveStaleTempFiles(const fs::path& dir) {
    int removed = 0;
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code entryError;
        // is_regular_file follows links, so links need a test of their own to be left alone.
        if (!it->is_regular_file(entryError) || it->is_symlink(entryError)) continue;
        const std::optional<pid_t> writer = TempWriter(it->path().filename().string());
        // Keeps files of running processes, this one included. If an old pid is in use again by
        // another program, the file stays until a later call.
        if (!writer || ProcessRuns(*writer)) continue;
        if (fs::remove(it->path(), entryError)) {
            ++removed;
        } else if (entryError) {
            Log::Warning("[Paths] cannot remove the stale temp file '", it->path().string(),
                         "': ", entryError.message());
        }
    }
    if (removed > 0)
        Log::Info("[Paths] removed ", removed, " temp file(s) of interrupted writes in '", dir.string(), "'");
    return removed;
}

} // namespace dv
