// Where data and config go, and the atomic file replacement every persistent file relies on.
#include "engine/platform/Paths.h"

#include "LogCapture.h"
#include "ScopedEnv.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <functional>
#include <ostream>
#include <set>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using dv::Paths;

// Exercises Paths inside temp directories: first which folder DataDir and ConfigDir pick, then how
// files are read, replaced and cleaned up. The folder tests run once for each row of dirKinds and
// call Paths::ResetForTests after changing a variable, so that the next lookup chooses afresh. The
// failing-write tests put known contents in place, attempt the write, then check the target, the
// error text and a listing from Entries, which would show a leftover temp file.
std::set<std::string> Entries(const fs::path& dir) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir))
        names.insert(entry.path().filename().string());
    return names;
}

// One row for each kind of folder, holding pointers to the static Paths functions so that the same
// test body serves both.
struct DirKind {
    const char* name;
    fs::path (*get)();
    void (*setOverride)(const fs::path&);
    const char* ownEnv;
    const char* xdgEnv;
    fs::path homeSuffix;
};

void PrintTo(const DirKind& kind, std::ostream* out) {
    *out << kind.name;
}

const DirKind dirKinds[] = {
    {"DataDir", &Paths::DataDir, &Paths::SetDataDirOverride, "DUSKVANE_DATA_DIR", "XDG_DATA_HOME",
     ".local/share"},
    {"ConfigDir", &Paths::ConfigDir, &Paths::SetConfigDirOverride, "DUSKVANE_CONFIG_DIR", "XDG_CONFIG_HOME",
     ".config"},
};

class PathsDirTest : public ::testing::TestWithParam<DirKind> {
protected:
    void SetUp() override { Paths::ResetForTests(); }
    void TearDown() override { Paths::ResetForTests(); }

    TempDir temp;
    ScopedEnv home{"HOME", (temp / "home").string()};
    // HOME and both variables start out set, so a test uncovers a weaker source by unsetting those
    // above it. GetParam is usable here because GoogleTest sets the parameter before it constructs
    // the fixture.
    ScopedEnv own{GetParam().ownEnv, (temp / "own").string()};
    ScopedEnv xdg{GetParam().xdgEnv, (temp / "xdg").string()};
};

TEST_P(PathsDirTest, FlagBeatsOwnVariableBeatsXdgBeatsHomeAndEachIsCreated) {
    const DirKind& kind = GetParam();
    kind.setOverride(temp / "flag");
    EXPECT_EQ(kind.get(), temp / "flag");
    EXPECT_TRUE(fs::is_directory(temp / "flag"));

    Paths::ResetForTests();
    EXPECT_EQ(kind.get(), temp / "own");

    own.Set(std::nullopt);
    Paths::ResetForTests();
    // The XDG folders are shared between programs, so "duskvane" is added below them; the folder
    // from the program's own variable is used as it is.
    EXPECT_EQ(kind.get(), temp / "xdg" / "duskvane");

    xdg.Set(std::nullopt);
    Paths::ResetForTests();
    EXPECT_EQ(kind.get(), temp / "home" / kind.homeSuffix / "duskvane");
    EXPECT_TRUE(fs::is_directory(temp / "home" / kind.homeSuffix / "duskvane"));
}

TEST_P(PathsDirTest, EmptyOrRelativeXdgValueIsIgnoredInFavourOfHome) {
    const DirKind& kind = GetParam();
    // This variable ranks above XDG and would hide the value being tested.
    own.Set(std::nullopt);
    // The XDG rules count an empty value as unset and a relative path as invalid; following
    // "relative/dir" would make the folder depend on the working directory.
    for (const char* value : {"", "relative/dir"}) {
        SCOPED_TRACE(value);
        xdg.Set(value);
        Paths::ResetForTests();
        EXPECT_EQ(kind.get(), temp / "home" / kind.homeSuffix / "duskvane");
    }
}

TEST_P(PathsDirTest, DirectoryThatCannotBeCreatedFallsBackToATempDirWithAWarning) {
    const DirKind& kind = GetParam();
    // A regular file used as a parent makes creating "sub" fail even for root, which a permission
    // bit would not.
    ASSERT_TRUE(Paths::WriteFileAtomic(temp / "plain-file", "x"));
    ScopedEnv tmpdir("TMPDIR", (temp / "tmp").string()); // keeps the fallback inside this test's dir
    fs::create_directory(temp / "tmp");
    LogCapture log;
    kind.setOverride(temp / "plain-file" / "sub");
    fs::path dir = kind.get();
    EXPECT_TRUE(fs::is_directory(dir));
    EXPECT_EQ(dir.string().rfind((temp / "tmp").string(), 0), 0u) << dir;
    EXPECT_EQ(log.Count(dv::LogLevel::Warning, (temp / "plain-file" / "sub").string()), 1) << log.All();
}

// The fallback folder lies in a directory everyone can write to: someone else may have made it
// first, or put a link there, to read or swap the player's saves.
TEST_P(PathsDirTest, FallbackIsPrivateAndNeverAFolderSomeoneElsePrepared) {
    const DirKind& kind = GetParam();
    fs::create_directory(temp / "tmp");
    fs::create_directory(temp / "elsewhere");
    ScopedEnv tmpdir("TMPDIR", (temp / "tmp").string());
    const fs::path shared = temp / "tmp" / ("duskvane-" + std::to_string(getuid()));
    auto modeOf = [](const fs::path& p) { return fs::status(p).permissions() & fs::perms::all; };
    // sharedUsed says whether the folder named after the user id may be taken: yes if it is absent
    // or owned by this user, no if it is a link or has another owner.
    const struct {
        const char* what;
        std::function<bool()> prepare; // false: cannot be arranged here
        bool sharedUsed;
    } cases[] = {
        {"none yet", [] { return true; }, true},
        {"ours but open to all",
         [&] { return fs::create_directory(shared) && (fs::permissions(shared, fs::perms::all), true); },
         true},
        {"a link to another folder",
         [&] { return (fs::create_directory_symlink(temp / "elsewhere", shared), true); }, false},
        {"another user's",
         [&] { return fs::create_directory(shared) && chown(shared.c_str(), 65534, 65534) == 0; }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears what the previous case and its fallback left, so prepare starts with no shared
        // folder.
        fs::remove_all(temp / "tmp");
        fs::create_directory(temp / "tmp");
        if (!c.prepare()) continue; // changing a folder's owner needs root
        LogCapture log;
        Paths::ResetForTests();
        kind.setOverride(temp / "missing-parent-file" / "sub");
        // The parent becomes a regular file before the folder is looked up; the temporary stream
        // closes at the end of this statement, so the file is there in time.
        std::ofstream(temp / "missing-parent-file") << "x";
        const fs::path dir = kind.get();
        // When the shared folder is refused, the fallback lies in a different one, which the next
        // check still wants directly under TMPDIR.
        EXPECT_EQ(dir.parent_path() == shared, c.sharedUsed) << dir;
        EXPECT_EQ(dir.parent_path().parent_path(), temp / "tmp") << dir;
        EXPECT_FALSE(fs::is_symlink(dir.parent_path()));
        // Both levels must be 0700; in the "open to all" case this shows that the existing 0777
        // folder was tightened.
        EXPECT_EQ(modeOf(dir), fs::perms::owner_all);
        EXPECT_EQ(modeOf(dir.parent_path()), fs::perms::owner_all);
        EXPECT_NE(Paths::FallbackNotice().find(dir.string()), std::string::npos);
        EXPECT_TRUE(fs::is_empty(temp / "elsewhere"));
        fs::remove(temp / "missing-parent-file");
    }
    Paths::ResetForTests();
    EXPECT_EQ(Paths::FallbackNotice(), "");
}

INSTANTIATE_TEST_SUITE_P(Paths, PathsDirTest, ::testing::ValuesIn(dirKinds),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PathsFiles, WriteReplacesTheWholeFileAndLeavesNoTempBehind) {
    TempDir temp;
    const fs::path file = temp / "data.bin";
    // The length is passed because construction from a C string would stop at the first NUL and
    // keep only "with". The 19 bytes are 18 characters plus the literal's closing NUL.
    const std::string binary("with\0nul\xff and more", 19);
    // Longer than the replacement, so bytes left over from an overwrite in place would show in the
    // comparison.
    ASSERT_TRUE(Paths::WriteFileAtomic(file, "a much longer first version of the file"));
    std::string error;
    ASSERT_TRUE(Paths::WriteFileAtomic(file, binary, &error)) << error;
    EXPECT_EQ(Paths::ReadFile(file), binary);
    EXPECT_EQ(Entries(temp.path), std::set<std::string>{"data.bin"});
}

TEST(PathsFiles, ReadingAMissingFileOrADirectoryFailsWithTheReason) {
    TempDir temp;
    for (const fs::path& path : {temp / "missing.xml", temp.path}) {
        SCOPED_TRACE(path.string());
        std::string error;
        EXPECT_FALSE(Paths::ReadFile(path, &error).has_value());
        EXPECT_NE(error.find(path.string()), std::string::npos) << error;
    }
}

// Each case prepares a target whose replacement must fail, with "old" as what must survive.
struct FailedWrite {
    const char* name;
    std::function<fs::path(const TempDir&)> prepare;
    std::function<void(const fs::path&)> expectUntouched;
    std::string errorPart;
};

void PrintTo(const FailedWrite& c, std::ostream* out) {
    *out << c.name;
}

void ExpectOldFile(const fs::path& target) {
    EXPECT_EQ(Paths::ReadFile(target), "old");
}

const FailedWrite failedWrites[] = {
    {"TargetIsADirectory",
     [](const TempDir& t) {
         // A rename cannot put a file over a directory. The file inside lets the check see that
         // the contents survived as well.
         fs::create_directory(t / "prefs.xml");
         Paths::WriteFileAtomic(t / "prefs.xml" / "inside", "old");
         return t / "prefs.xml";
     },
     [](const fs::path& target) {
         EXPECT_TRUE(fs::is_directory(target));
         ExpectOldFile(target / "inside");
     },
     "cannot replace"},
    // The temp name is the target's plus a suffix, so a name near the limit leaves no room for it.
    {"TempFileNameIsTooLong",
     [](const TempDir& t) {
         // Linux file systems commonly allow 255 bytes in a name. The suffix is ".tmp.", a process
         // id, a dot and a number, at least 8 characters, so 250 fits but 258 does not. The old
         // file is written with ofstream because WriteFileAtomic would need such a temp name here
         // too.
         fs::path target = t / std::string(250, 'p');
         std::ofstream(target) << "old";
         return target;
     },
     &ExpectOldFile, "cannot create a temp file"},
    {"DirectoryIsMissing", [](const TempDir& t) { return t / "missing" / "prefs.xml"; },
     [](const fs::path& target) { EXPECT_FALSE(fs::exists(target.parent_path())); },
     "cannot create a temp file"},
};

class PathsFailedWriteTest : public ::testing::TestWithParam<FailedWrite> {};

TEST_P(PathsFailedWriteTest, KeepsTheOldFileRemovesTheTempAndSaysWhy) {
    TempDir temp;
    const fs::path target = GetParam().prepare(temp);
    // Taken after prepare, so the comparison shows only what the failed write left behind.
    const std::set<std::string> before = Entries(temp.path);
    std::string error;
    EXPECT_FALSE(Paths::WriteFileAtomic(target, "new contents", &error));
    EXPECT_NE(error.find(GetParam().errorPart), std::string::npos) << error;
    EXPECT_NE(error.find(target.filename().string()), std::string::npos) << error;
    GetParam().expectUntouched(target);
    EXPECT_EQ(Entries(temp.path), before);
}

INSTANTIATE_TEST_SUITE_P(Paths, PathsFailedWriteTest, ::testing::ValuesIn(failedWrites),
                         [](const auto& info) { return std::string(info.param.name); });

// A file size limit makes write() fail part way, as a full disk would; it binds root too.
TEST(PathsFiles, WriteThatFailsPartWayKeepsTheOldFileAndRemovesTheTemp) {
    TempDir temp;
    const fs::path target = temp / "prefs.xml";
    ASSERT_TRUE(Paths::WriteFileAtomic(target, "old"));

    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit small = saved;
    // Only the soft limit is lowered, since an unprivileged process could not raise the hard one
    // again.
    small.rlim_cur = 4096;
    // By default SIGXFSZ ends the process; once it is ignored, write returns an error that
    // WriteFileAtomic can report.
    auto* oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    std::string error;
    // This asks for 65536 bytes against a limit of 4096. The result is kept and checked later,
    // because the limit applies to the whole process and must be lifted before anything else
    // writes.
    const bool written = Paths::WriteFileAtomic(target, std::string(64 * 1024, 'n'), &error);
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(written);
    EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
    EXPECT_EQ(Paths::ReadFile(target), "old");
    EXPECT_EQ(Entries(temp.path), std::set<std::string>{"prefs.xml"});
}

TEST(PathsFiles, WriteThroughASymbolicLinkReplacesWhatItNamesAndKeepsTheLink) {
    TempDir temp;
    fs::create_directory(temp / "real");
    ASSERT_TRUE(Paths::WriteFileAtomic(temp / "real" / "save.xml", "old"));
    // A relative link to a link, as a player who moved the saves folder to another disk has.
    fs::create_symlink("real/save.xml", temp / "hop");
    // The chain runs from save.xml to hop to real/save.xml. Each relative target is resolved from
    // the folder holding the link, not from the working directory.
    fs::create_symlink("hop", temp / "save.xml");
    std::string error;
    ASSERT_TRUE(Paths::WriteFileAtomic(temp / "save.xml", "new", &error)) << error;
    EXPECT_TRUE(fs::is_symlink(temp / "save.xml"));
    EXPECT_TRUE(fs::is_symlink(temp / "hop"));
    EXPECT_EQ(Paths::ReadFile(temp / "real" / "save.xml"), "new");
    EXPECT_EQ(Entries(temp / "real"), std::set<std::string>{"save.xml"});

    // A dangling link is written through too: the file appears where it points.
    fs::create_symlink("real/later.xml", temp / "later.xml");
    ASSERT_TRUE(Paths::WriteFileAtomic(temp / "later.xml", "made", &error)) << error;
    EXPECT_EQ(Paths::ReadFile(temp / "real" / "later.xml"), "made");
    EXPECT_TRUE(fs::is_symlink(temp / "later.xml"));
}

// Whatever is not a regular file is refused and stays what it was.
TEST(PathsFiles, WriteRefusesTargetsThatAreNotRegularFiles) {
    TempDir temp;
    ASSERT_EQ(mkfifo((temp / "fifo").c_str(), 0600), 0);
    fs::create_symlink(temp / "fifo", temp / "link-to-fifo");
    // The two links point at each other, so following them has no end and must be cut off with an
    // error.
    fs::create_symlink("loop-b", temp / "loop-a");
    fs::create_symlink("loop-a", temp / "loop-b");
    const struct {
        fs::path target;
        fs::path checked; // what must keep its kind
        fs::file_type kind;
        const char* errorPart;
    } cases[] = {
        {temp / "fifo", temp / "fifo", fs::file_type::fifo, "not a regular file"},
        {temp / "link-to-fifo", temp / "fifo", fs::file_type::fifo, "not a regular file"},
        {"/dev/null", "/dev/null", fs::file_type::character, "not a regular file"},
        {temp / "loop-a", temp / "loop-a", fs::file_type::symlink, "symbolic links"},
    };
    const std::set<std::string> before = Entries(temp.path);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target.string());
        std::string error;
        EXPECT_FALSE(Paths::WriteFileAtomic(c.target, "new contents", &error));
        EXPECT_NE(error.find(c.errorPart), std::string::npos) << error;
        // symlink_status looks at the entry itself, whereas status would follow loop-a and fail.
        EXPECT_EQ(fs::symlink_status(c.checked).type(), c.kind);
    }
    EXPECT_EQ(Entries(temp.path), before);
}

TEST(PathsFiles, ReadingAFifoOrADeviceFailsAtOnceInsteadOfWaiting) {
    TempDir temp;
    ASSERT_EQ(mkfifo((temp / "preferences.xml").c_str(), 0600), 0);
    // A blocking open of a FIFO waits for a writer, and /dev/zero has no end, so a reader that did
    // not check the file type would hang or fill memory.
    for (const fs::path& path : {temp / "preferences.xml", fs::path("/dev/zero")}) {
        SCOPED_TRACE(path.string());
        std::string error;
        EXPECT_FALSE(Paths::ReadFile(path, &error).has_value());
        EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
    }
}

// The id of a process that has ended, as a killed writer's is at the next start.
pid_t EndedProcess() {
    const pid_t child = fork();
    // _exit skips the exit handlers and stream buffers the child inherited from the test process.
    if (child == 0) _exit(0);
    int status = 0;
    // Reaping matters: until then the child is a zombie whose id still counts as existing.
    waitpid(child, &status, 0);
    return child;
}

TEST(PathsFiles, StaleTempFilesOfEndedWritersAreRemovedAndNothingElse) {
    TempDir temp;
    const std::string dead = std::to_string(EndedProcess());
    const std::string self = std::to_string(getpid());
    const std::string parent = std::to_string(getppid());
    // A match needs a non-empty name, ".tmp.", a process id, a dot and a number, read from the
    // end: in "a.b.tmp.c.tmp." only the last ".tmp." counts. The id must also belong to an ended
    // process. A negative id, or one of twenty digits that does not fit in 64 bits, leaves the
    // file alone.
    const struct {
        std::string name;
        bool removed;
    } cases[] = {
        {"quicksave1.xml.tmp." + dead + ".0", true},
        {"preferences.xml.tmp." + dead + ".17", true},
        {"a.b.tmp.c.tmp." + dead + ".3", true},
        {"quicksave1.xml.tmp." + self + ".0", false},   // a write of this process under way
        {"quicksave1.xml.tmp." + parent + ".0", false}, // another running game's
        {"quicksave1.xml", false},
        {"notes.tmp", false},
        {"notes.tmp." + dead, false},
        {"notes.tmp." + dead + ".x", false},
        {".tmp." + dead + ".1", false},
        {"notes.tmp.-1.1", false},
        {"notes.tmp.99999999999999999999.1", false},
    };
    for (const auto& c : cases)
        ASSERT_TRUE(Paths::WriteFileAtomic(temp / c.name, "partial")) << c.name;
    fs::create_directory(temp / ("folder.tmp." + dead + ".1"));

    // Three rows are marked as removed; the folder has a matching name but is not a regular file,
    // so it is neither deleted nor counted.
    EXPECT_EQ(Paths::RemoveStaleTempFiles(temp.path), 3);
    for (const auto& c : cases)
        EXPECT_EQ(fs::exists(temp / c.name), !c.removed) << c.name;
    EXPECT_TRUE(fs::is_directory(temp / ("folder.tmp." + dead + ".1")));
    EXPECT_EQ(Paths::RemoveStaleTempFiles(temp / "missing"), 0);
}

} // namespace
