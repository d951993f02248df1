#include "engine/platform/Paths.h"

#include "engine/core/Log.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <system_error>
#include <utility>

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace dv {
namespace fs = std::filesystem;

namespace {

struct DirKind {
    const char* what;   // for messages and the temp fallback
    const char* ownEnv; // our own variable, wins over XDG
    const char* xdgEnv;
    const char* homeSuffix; // XDG default below $HOME
};

constexpr DirKind dataKind{"data", "DUSKVANE_DATA_DIR", "XDG_DATA_HOME", ".local/share"};
constexpr DirKind configKind{"config", "DUSKVANE_CONFIG_DIR", "XDG_CONFIG_HOME", ".config"};

struct DirState {
    fs::path overrideDir;
    std::optional<fs::path> resolved;
};

struct PathsState {
    std::mutex mutex;
    DirState data;
    DirState config;
};

PathsState& State() {
    static PathsState state;
    return state;
}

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

std::optional<fs::path> Candidate(const DirKind& kind, const fs::path& overrideDir) {
    if (!overrideDir.empty()) return overrideDir;
    if (auto own = Env(kind.ownEnv)) return fs::path(*own);
    // The XDG rules say a relative value is invalid and must be ignored.
    if (auto xdg = Env(kind.xdgEnv); xdg && fs::path(*xdg).is_absolute()) return fs::path(*xdg) / "duskvane";
    if (auto home = HomeDir()) return *home / kind.homeSuffix / "duskvane";
    return std::nullopt;
}

bool EnsureDirectory(const fs::path& dir, std::error_code& ec) {
    ec.clear();
    fs::create_directories(dir, ec);
    if (ec) return false;
    if (!fs::is_directory(dir, ec)) {
        if (!ec) ec = std::make_error_code(std::errc::not_a_directory);
        return false;
    }
    return true;
}

fs::path TempFallback(const DirKind& kind) {
    std::error_code ec;
    fs::path base = fs::temp_directory_path(ec);
    if (ec) base = "/tmp";
    fs::path dir = base / ("duskvane-" + std::to_string(getuid())) / kind.what;
    if (EnsureDirectory(dir, ec)) return dir;
    return base;
}

fs::path Resolve(const DirKind& kind, DirState& state) {
    if (state.resolved) return *state.resolved;
    std::optional<fs::path> dir = Candidate(kind, state.overrideDir);
    if (dir) {
        std::error_code ec;
        // Made absolute so that a later change of the working directory does not move it.
        fs::path absolute = fs::absolute(*dir, ec);
        if (!ec) dir = absolute;
        if (EnsureDirectory(*dir, ec)) {
            state.resolved = *dir;
            return *dir;
        }
        fs::path fallback = TempFallback(kind);
        Log::Warning("[Paths] cannot create the ", kind.what, " directory '", dir->string(),
                     "': ", ec.message(), "; using '", fallback.string(), "' instead");
        state.resolved = fallback;
        return fallback;
    }
    fs::path fallback = TempFallback(kind);
    Log::Warning("[Paths] no home directory for the ", kind.what, " directory; using '", fallback.string(),
                 "' instead");
    state.resolved = fallback;
    return fallback;
}

// Removes the temp file on every way out of WriteFileAtomic that did not rename it.
class TempFile {
public:
    explicit TempFile(fs::path path) : path_(std::move(path)) {}
    ~TempFile() {
        if (fd_ >= 0) close(fd_);
        if (!path_.empty()) unlink(path_.c_str());
    }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;

    int& Fd() { return fd_; }
    const fs::path& Path() const { return path_; }
    void Keep() { path_.clear(); }

private:
    fs::path path_;
    int fd_ = -1;
};

std::atomic<unsigned> tempCounter{0};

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

bool Paths::WriteFileAtomic(const fs::path& target, std::string_view bytes, std::string* error) {
    auto fail = [error](std::string why) {
        if (error) *error = std::move(why);
        return false;
    };
    if (!target.has_filename()) return fail("'" + target.string() + "' names no file");
    const fs::path dir = target.has_parent_path() ? target.parent_path() : fs::path(".");

    // Same directory as the target, so the final rename never crosses a file system.
    std::unique_ptr<TempFile> temp;
    int openErr = 0;
    for (int attempt = 0; attempt < 8 && !temp; ++attempt) {
        fs::path name = dir / (target.filename().string() + ".tmp." + std::to_string(getpid()) + "." +
                               std::to_string(tempCounter.fetch_add(1)));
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
        p += n;
        left -= static_cast<size_t>(n);
    }
    // Without the sync a crash right after the rename can leave an empty file under the old name.
    if (fsync(temp->Fd()) != 0)
        return fail("cannot sync '" + temp->Path().string() + "': " + ErrnoText(errno));
    int fd = std::exchange(temp->Fd(), -1);
    if (close(fd) != 0) return fail("cannot close '" + temp->Path().string() + "': " + ErrnoText(errno));

    std::error_code ec;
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
    int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return fail(ErrnoText(errno));
    struct stat st {};
    if (fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        int err = S_ISDIR(st.st_mode) ? EISDIR : errno;
        close(fd);
        return fail(ErrnoText(err));
    }
    std::string bytes;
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

} // namespace dv
