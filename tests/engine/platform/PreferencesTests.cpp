// The settings store: typed values that survive a restart, recovery from damaged files, and when it writes.
#include "engine/platform/Preferences.h"

#include "engine/platform/Paths.h"

#include "KilledWriter.h"
#include "LogCapture.h"
#include "ScopedEnv.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <climits>
#include <limits>
#include <ostream>

#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;
using dv::LogLevel;
using dv::Preferences;

// Each test gets a new fixture, and with it an empty temporary directory, so a test starts with no
// settings file unless it writes one itself.
class PreferencesTest : public ::testing::Test {
protected:
    // Reads the bytes on disk without going through a store. A file that is not there gives
    // "<missing>", so a failed comparison prints something readable.
    std::string FileText() const { return dv::Paths::ReadFile(file).value_or("<missing>"); }

    // Must stay declared before `file`: members are initialised in declaration order, and the path
    // is built from this directory.
    TempDir temp;
    fs::path file = temp / "preferences.xml";
};

// The first store lives in an inner scope and is destroyed before the second one opens, so the
// values read back can only have come from the file.
TEST_F(PreferencesTest, ValuesOfEveryTypeSurviveARestart) {
    // None of these values equals the default of -1 used when reading back, so a lost key cannot
    // pass for a stored one.
    const std::pair<const char*, int> ints[] = {
        {"lang", 38}, {"zero", 0}, {"min", INT_MIN}, {"max", INT_MAX}};
    // These are compared exactly, so the text in the file has to lead back to the same float. One
    // third and 0.1 have no finite binary form, and the last two are the smallest and largest
    // positive floats.
    const std::pair<const char*, float> floats[] = {{"third", 1.0f / 3.0f},
                                                    {"tenth", 0.1f},
                                                    {"negative", -2.5e-7f},
                                                    {"denormal", std::numeric_limits<float>::denorm_min()},
                                                    {"huge", std::numeric_limits<float>::max()}};
    // Values are stored in XML attributes, where a conforming reader turns literal tabs and line
    // breaks into spaces, so they survive only if written escaped. Keys need the same care as
    // values, and even an empty key is legal.
    const std::pair<std::string, std::string> texts[] = {
        {"cyrillic", "Привет, мир! Ґанок і їжак"},
        {"xmlSpecial", "<a href=\"x\">&amp; 'quoted' ]]> </a>"},
        {"empty", ""},
        {"whitespace", "  two  spaces\n\tand a tab\r\n"},
        {"ключ <&>\"'", "a key in Cyrillic with XML specials"},
        {"", "an empty key"},
    };
    {
        Preferences prefs(file);
        for (auto [key, value] : ints)
            prefs.SetInt(key, value);
        for (auto [key, value] : floats)
            prefs.SetFloat(key, value);
        for (const auto& [key, value] : texts)
            prefs.SetString(key, value);
    }
    Preferences restarted(file);
    for (auto [key, value] : ints)
        EXPECT_EQ(restarted.GetInt(key, -1), value) << key;
    for (auto [key, value] : floats)
        EXPECT_EQ(restarted.GetFloat(key, -1.0f), value) << key;
    for (const auto& [key, value] : texts) {
        // Presence is checked apart from the value, because an empty string is a stored value and
        // must not read as absent.
        EXPECT_TRUE(restarted.HasKey(key)) << key;
        EXPECT_EQ(restarted.GetString(key, "default"), value) << key;
    }
}

TEST_F(PreferencesTest, FloatsAreWrittenAsShortestRoundTripText) {
    Preferences prefs(file);
    prefs.SetFloat("tenth", 0.1f);
    prefs.SetFloat("sensitivity", 66.0f);
    // The file is read while the store is still open, so this also relies on the automatic save.
    // Printed with a double's precision, 0.1f would come out as 0.10000000149011612; "0.1" is the
    // shortest text that gives the same float back.
    EXPECT_NE(FileText().find("value=\"0.1\""), std::string::npos) << FileText();
    EXPECT_NE(FileText().find("value=\"66\""), std::string::npos) << FileText();
}

TEST_F(PreferencesTest, ReadingAKeyAsAnotherTypeGivesTheDefaultAndLogsOnce) {
    // The mismatch is reported at Debug level, so the capture is opened at that level.
    LogCapture log(LogLevel::Debug);
    Preferences prefs(file);
    prefs.SetInt("qualityLevel", 2);
    prefs.SetFloat("volume", 0.5f);
    prefs.SetString("music", "7");

    EXPECT_EQ(prefs.GetFloat("qualityLevel", 1.5f), 1.5f);
    EXPECT_EQ(prefs.GetString("qualityLevel", "d"), "d");
    EXPECT_EQ(prefs.GetInt("volume", 9), 9);
    EXPECT_EQ(prefs.GetInt("music", 3), 3); // text that looks like a number is still text
    EXPECT_EQ(prefs.GetFloat("qualityLevel", 1.5f), 1.5f);
    // The key was read with the wrong type three times, twice as a float and once as a string, yet
    // there is one message: the limit is per key, not per requested type.
    EXPECT_EQ(log.Count(LogLevel::Debug, "'qualityLevel'"), 1) << log.All();

    EXPECT_EQ(prefs.GetInt("qualityLevel", 0), 2); // the stored value itself is untouched
    EXPECT_EQ(prefs.GetInt("absent", 11), 11);
}

TEST_F(PreferencesTest, PresenceFlagsAndDeletionsSurviveARestart) {
    {
        Preferences prefs(file);
        // An empty string serves as a bare flag here: what counts is that the key exists, so the
        // store may not drop it when saving.
        prefs.SetString("buttonVkontaktePressed", "");
        prefs.SetInt("helpPopupNumber", 3);
        prefs.SetInt("wasSequelUrlOpened", 1);
        prefs.DeleteKey("wasSequelUrlOpened");
        // Deleting a key that was never set has to pass without effect.
        prefs.DeleteKey("neverSet");
    }
    {
        Preferences prefs(file);
        EXPECT_TRUE(prefs.HasKey("buttonVkontaktePressed"));
        EXPECT_EQ(prefs.GetString("buttonVkontaktePressed", "x"), "");
        EXPECT_TRUE(prefs.HasKey("helpPopupNumber"));
        EXPECT_FALSE(prefs.HasKey("wasSequelUrlOpened"));
        // Checked twice: at once in this store, and again in a third one, which shows that the
        // emptied state also reached the file.
        prefs.DeleteAll();
        EXPECT_FALSE(prefs.HasKey("helpPopupNumber"));
    }
    Preferences prefs(file);
    EXPECT_FALSE(prefs.HasKey("buttonVkontaktePressed"));
    EXPECT_FALSE(prefs.HasKey("helpPopupNumber"));
}

// A key holds one value with one type. After the restart the string is there and the integer read
// gives the default -1, not the 5 stored first.
TEST_F(PreferencesTest, ReplacingAValueWithAnotherTypeChangesItsType) {
    {
        Preferences prefs(file);
        prefs.SetInt("lastDateOfReviewShow", 5);
        prefs.SetString("lastDateOfReviewShow", "04/01/2024 10:00:00");
    }
    Preferences prefs(file);
    EXPECT_EQ(prefs.GetString("lastDateOfReviewShow"), "04/01/2024 10:00:00");
    EXPECT_EQ(prefs.GetInt("lastDateOfReviewShow", -1), -1);
}

TEST_F(PreferencesTest, AutoSaveWritesEveryChangeAtOnceSoACrashLosesNothing) {
    Preferences running(file);
    // A newly opened store saves automatically. This is an assertion that ends the test, since the
    // checks below depend on it.
    ASSERT_TRUE(running.AutoSave());
    running.SetInt("lang", 30);
    running.SetString("music", "False");
    // A second reader stands in for the next start after a crash: the first store is never closed.
    Preferences afterCrash(file);
    EXPECT_EQ(afterCrash.GetInt("lang"), 30);
    EXPECT_EQ(afterCrash.GetString("music"), "False");
}

TEST_F(PreferencesTest, WithoutAutoSaveChangesWaitForSaveOrTheEnd) {
    {
        Preferences prefs(file);
        prefs.SetAutoSave(false);
        prefs.SetInt("lang", 15);
        // Neither opening a store nor setting a value creates the file while automatic saving is
        // off.
        EXPECT_FALSE(fs::exists(file));
        prefs.Save();
        // The temporary store reads the disk and knows nothing of what `prefs` holds in memory, so
        // it shows exactly what has been saved so far.
        EXPECT_EQ(Preferences(file).GetInt("lang"), 15);
        prefs.SetInt("lang", 10);
        // The 10 is still only in memory, so the disk keeps the 15 from the explicit save. Leaving
        // the scope destroys the store, which writes the 10.
        EXPECT_EQ(Preferences(file).GetInt("lang"), 15);
    }
    EXPECT_EQ(Preferences(file).GetInt("lang"), 10);
}

TEST_F(PreferencesTest, TextWithANulKeepsThePartBeforeItWithAWarning) {
    LogCapture log;
    {
        Preferences prefs(file);
        // The length is given because a plain literal would be cut at the NUL before reaching the
        // store: 6 letters, the NUL and 5 more letters make 12.
        prefs.SetString("name", std::string_view("before\0after", 12));
        // The text is already cut when it is set, so the running game and the next start see the
        // same value.
        EXPECT_EQ(prefs.GetString("name"), "before");
    }
    EXPECT_EQ(Preferences(file).GetString("name"), "before");
    EXPECT_EQ(log.Count(LogLevel::Warning, "'name'", "NUL"), 1) << log.All();
}

TEST_F(PreferencesTest, StoreThatCannotWriteKeepsItsValuesAndWarnsOnce) {
    LogCapture log;
    // The parent directory does not exist, which makes the write fail whatever rights the user
    // running the tests has.
    const fs::path unwritable = temp / "missing-dir" / "preferences.xml";
    Preferences prefs(unwritable);
    prefs.SetInt("lang", 38);
    prefs.SetInt("qualityLevel", 0);
    prefs.Save();
    EXPECT_EQ(prefs.GetInt("lang"), 38);
    // Two changes and an explicit save all failed to write, but the log gets one warning, not one
    // per attempt.
    EXPECT_EQ(log.Count(LogLevel::Warning, "preferences.xml"), 1) << log.All();

    // Once the directory appears the pending values are written with the next save.
    fs::create_directory(temp / "missing-dir");
    prefs.Save();
    // The stored value is 0 and the default is -1, so a key that was never written would show.
    EXPECT_EQ(Preferences(unwritable).GetInt("qualityLevel", -1), 0);
}

TEST_F(PreferencesTest, InstanceLivesInTheConfigDirectory) {
    ScopedEnv config("DUSKVANE_CONFIG_DIR", (temp / "config").string());
    // The order matters: the variable is set first, then the cached paths are dropped, then the
    // shared store, so that the next call to Instance() builds its path from the new directory.
    dv::Paths::ResetForTests();
    Preferences::ResetInstanceForTests();
    // The test does not create the config directory itself. The value read back after the reset
    // shows that it existed by the time of the save.
    Preferences::Instance().SetInt("lang", 15);
    EXPECT_EQ(&Preferences::Instance(), &Preferences::Instance());
    EXPECT_EQ(Preferences::Instance().FilePath(), temp / "config" / "preferences.xml");
    Preferences::ResetInstanceForTests();
    EXPECT_EQ(Preferences::Instance().GetInt("lang"), 15);
    // The shared store outlives a test, so it is dropped here; otherwise a later test could be
    // handed one whose directory has been deleted.
    Preferences::ResetInstanceForTests();
    dv::Paths::ResetForTests();
}

// Shared by two suites: in `damagedFiles` the contents are a whole file, in `badEntries` a single
// line. The name becomes part of the test name, so it must be unique within its list and use only
// letters, digits and underscores.
struct DamagedFile {
    const char* name;
    std::string contents;
    const char* reason; // part of the warning
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// type. Without it a failure would print the raw bytes of the struct.
void PrintTo(const DamagedFile& c, std::ostream* out) {
    *out << c.name;
}

const DamagedFile damagedFiles[] = {
    {"Garbage", std::string("\x89PNG\0\xff\xfe not xml at all", 23), "line 1"},
    {"TruncatedXml",
     "<?xml version=\"1.0\"?>\n<preferences>\n  <pref key=\"lang\" type=\"int\" value=\"10\" />\n  <pref ke",
     "line 4"},
    {"EmptyFile", "", "line 1"},
    {"WrongRoot", "<settings><pref key=\"lang\" type=\"int\" value=\"1\"/></settings>", "<settings>"},
};

class PreferencesDamagedTest : public PreferencesTest, public ::testing::WithParamInterface<DamagedFile> {};

TEST_P(PreferencesDamagedTest, FileIsSetAsideWithAWarningAndTheStoreStartsEmpty) {
    const DamagedFile& damaged = GetParam();
    // The file must be in place before the store is constructed, because loading happens in the
    // constructor.
    ASSERT_TRUE(dv::Paths::WriteFileAtomic(file, damaged.contents));
    LogCapture log;
    {
        Preferences prefs(file);
        EXPECT_FALSE(prefs.HasKey("lang"));
        EXPECT_EQ(log.Count(LogLevel::Warning, file.string(), damaged.reason), 1) << log.All();
        // The bytes set aside are the original ones, so nothing the player had is lost.
        EXPECT_EQ(dv::Paths::ReadFile(temp / "preferences.xml.damaged"), damaged.contents);
        prefs.SetInt("lang", 30);
    }
    // The store goes on working on a fresh file.
    Preferences restarted(file);
    EXPECT_EQ(restarted.GetInt("lang"), 30);
    // The capture spans both stores, so this also shows that the restart on the fresh file had
    // nothing to report.
    EXPECT_EQ(log.CountLevel(LogLevel::Warning), 1) << log.All();
}

INSTANTIATE_TEST_SUITE_P(Preferences, PreferencesDamagedTest, ::testing::ValuesIn(damagedFiles),
                         [](const auto& info) { return std::string(info.param.name); });

// Each case is the third line of a file whose other entries are good.
const DamagedFile badEntries[] = {
    {"UnknownType", "<pref key=\"lang\" type=\"bool\" value=\"True\"/>", "unknown type 'bool'"},
    {"BadInt", "<pref key=\"lang\" type=\"int\" value=\"12abc\"/>", "bad int '12abc'"},
    {"IntOutOfRange", "<pref key=\"lang\" type=\"int\" value=\"2147483648\"/>", "bad int"},
    {"BadFloat", "<pref key=\"lang\" type=\"float\" value=\"1,5\"/>", "bad float '1,5'"},
    {"FloatOutOfRange", "<pref key=\"lang\" type=\"float\" value=\"1e39\"/>", "bad float '1e39'"},
    {"NotANumber", "<pref key=\"lang\" type=\"float\" value=\"nan\"/>", "bad float 'nan'"},
    {"Infinity", "<pref key=\"lang\" type=\"float\" value=\"-inf\"/>", "bad float '-inf'"},
    {"MissingValue", "<pref key=\"lang\" type=\"int\"/>", "<pref>"},
    {"OtherElement", "<setting key=\"lang\" type=\"int\" value=\"1\"/>", "<setting>"},
    {"StrayText", "lang=10", "stray text"},
    {"DuplicateKey", "<pref key=\"music\" type=\"string\" value=\"True\"/>", "'music' appears twice"},
};

// A separate class, because GoogleTest runs each TEST_P of a suite with every parameter given to
// that suite; sharing one would feed whole damaged files to the test for single entries.
class PreferencesBadEntryTest : public PreferencesTest, public ::testing::WithParamInterface<DamagedFile> {};

TEST_P(PreferencesBadEntryTest, CostsOnlyThatEntryAndTheFileIsCopiedAsideWithAWarning) {
    const std::string contents = "<preferences>\n<pref key=\"music\" type=\"string\" value=\"False\"/>\n" +
                                 GetParam().contents +
                                 "\n<pref key=\"qualityLevel\" type=\"int\" value=\"2\"/>\n</preferences>\n";
    ASSERT_TRUE(dv::Paths::WriteFileAtomic(file, contents));
    LogCapture log;
    {
        Preferences prefs(file);
        EXPECT_EQ(prefs.GetString("music"), "False");
        EXPECT_EQ(prefs.GetInt("qualityLevel", -1), 2);
        // A bad value leaves the key absent and is not replaced by a zero. For example, 2147483648
        // is one more than the largest int, and 1e39 is beyond the largest float of about 3.4e38.
        EXPECT_FALSE(prefs.HasKey("lang"));
        EXPECT_EQ(log.Count(LogLevel::Warning, file.string(), "line 3", GetParam().reason), 1) << log.All();
        EXPECT_EQ(dv::Paths::ReadFile(temp / "preferences.xml.damaged"), contents);
        // This change rewrites the file from the entries that were loaded, so the bad line is gone
        // and the restart below adds no second warning.
        prefs.SetInt("lang", 30);
    }
    Preferences restarted(file);
    EXPECT_EQ(restarted.GetString("music"), "False");
    EXPECT_EQ(restarted.GetInt("qualityLevel", -1), 2);
    EXPECT_EQ(restarted.GetInt("lang"), 30);
    EXPECT_EQ(log.CountLevel(LogLevel::Warning), 1) << log.All();
}

INSTANTIATE_TEST_SUITE_P(Preferences, PreferencesBadEntryTest, ::testing::ValuesIn(badEntries),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PreferencesTest, NonFiniteFloatsAreRefusedAndTheOldValueKept) {
    LogCapture log;
    Preferences prefs(file);
    prefs.SetFloat("sensetivity", 66.0f);
    for (float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                      -std::numeric_limits<float>::infinity()}) {
        SCOPED_TRACE(bad);
        prefs.SetFloat("sensetivity", bad);
        EXPECT_EQ(prefs.GetFloat("sensetivity"), 66.0f);
    }
    // Each refused value is reported, unlike reads with the wrong type, which are logged once per
    // key.
    EXPECT_EQ(log.Count(LogLevel::Warning, "'sensetivity'"), 3) << log.All();
    // The file has kept the old number too. A "nan" or "inf" in it would be rejected as a bad
    // float at the next start.
    EXPECT_EQ(Preferences(file).GetFloat("sensetivity"), 66.0f);
}

// A FIFO would block the start for ever; it is set aside like a damaged file.
TEST_F(PreferencesTest, FileThatIsNotARegularFileIsSetAsideAndTheStoreWorks) {
    ASSERT_EQ(mkfifo(file.c_str(), 0600), 0);
    LogCapture log;
    {
        Preferences prefs(file);
        EXPECT_EQ(log.Count(LogLevel::Warning, file.string(), "not a regular file"), 1) << log.All();
        // The status is taken without opening anything, since reading a FIFO with no writer would
        // block the test. The type shows that the FIFO itself was moved, not its contents copied.
        EXPECT_EQ(fs::symlink_status(temp / "preferences.xml.damaged").type(), fs::file_type::fifo);
        prefs.SetInt("lang", 30);
    }
    EXPECT_TRUE(fs::is_regular_file(file));
    EXPECT_EQ(Preferences(file).GetInt("lang"), 30);
}

// Where the damaged file cannot be moved away, writing would destroy the player's only copy.
TEST_F(PreferencesTest, DamagedFileThatCannotBeSetAsideIsNeverWrittenOverAndChangesStayInMemory) {
    const std::string damaged = "<preferences><pref key=\"lang\" type=\"int\" value=\"1";
    ASSERT_TRUE(dv::Paths::WriteFileAtomic(file, damaged));
    // A directory with something in it occupies the name for the damaged file, so a rename onto it
    // fails, and so does a plain remove of it.
    fs::create_directories(temp / "preferences.xml.damaged" / "occupied");
    LogCapture log;
    Preferences prefs(file);
    EXPECT_EQ(log.Count(LogLevel::Warning, file.string(), "could not be set aside"), 1) << log.All();
    prefs.SetInt("lang", 30);
    prefs.Save();
    EXPECT_EQ(prefs.GetInt("lang"), 30);
    // Neither the automatic save nor the explicit one touched the file, although the store answers
    // with the new value from memory.
    EXPECT_EQ(FileText(), damaged);
}

// Settings are written on every change, so a kill lands in a write sooner or later; the file is then
// the old or the new one byte for byte and the next start removes what the write left.
TEST_F(PreferencesTest, KillingTheGameDuringWritesLeavesTheOldOrTheNewFileAndTheNextStartNoTempFile) {
    // The two texts differ in both length and letter, so a cut-off file or a mixture of the two
    // matches neither reference.
    const std::string older(20000, 'o');
    const std::string newer(40000, 'n');
    std::string olderBytes, newerBytes;
    {
        Preferences prefs(file);
        prefs.SetInt("lang", 10);
        prefs.SetString("notes", newer);
        // The reference bytes come from the store itself, so the rounds below can compare whole
        // files. The older text is written last and is what the first round finds on disk.
        newerBytes = FileText();
        prefs.SetString("notes", older);
        olderBytes = FileText();
    }
    LogCapture quiet; // each start reports the temp file it removed
    int cutOff = 0;
    for (uint64_t round = 0; round < 300; ++round) {
        KillOneWriter(round, [&](const std::function<void()>& done) {
            Preferences prefs(file);
            // The loop has no exit of its own: it goes on until the writer is killed, calling
            // done() after each completed change.
            for (int i = 0;; ++i) {
                prefs.SetString("notes", i % 2 == 0 ? newer : older);
                done();
            }
        });
        // Must be counted before the next store opens, because opening removes the leftovers. More
        // than one entry in the directory means that the kill left a temporary file beside the
        // settings.
        cutOff += std::distance(fs::directory_iterator(temp.path), fs::directory_iterator()) > 1;
        Preferences restarted(file);
        EXPECT_EQ(restarted.GetInt("lang"), 10);
        ASSERT_EQ(std::distance(fs::directory_iterator(temp.path), fs::directory_iterator()), 1)
            << "round " << round;
        const std::string bytes = FileText();
        // A plain truth check, so that a failure does not print tens of thousands of characters.
        ASSERT_TRUE(bytes == olderBytes || bytes == newerBytes) << "round " << round;
    }
    // Where a kill lands is a matter of timing, so the count goes into the test report and is not
    // checked.
    RecordProperty("killedInsideAWrite", cutOff);
}

} // namespace
