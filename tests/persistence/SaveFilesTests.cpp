// The save files on the device: which saves the menus list and in what order, quick-save numbers,
// every way a file can be damaged, and writes that fail half-way without costing the old save.
#include "persistence/SaveFiles.h"

#include "core/ProtectionManager.h"
#include "engine/platform/Paths.h"
#include "persistence/SaveError.h"
#include "tests/engine/platform/KilledWriter.h"
#include "tests/engine/platform/LogCapture.h"
#include "tests/engine/platform/ScopedEnv.h"
#include "tests/engine/platform/TempDir.h"
#include "tests/persistence/SampleSaves.h"
#include "tests/persistence/TestFiles.h"
#include "tests/services/AnalyticsTestSupport.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <sys/resource.h>

namespace {

using namespace Duskvane;
namespace fs = std::filesystem;
using DuskvaneTest::ReadAll;
using DuskvaneTest::WriteAll;
using Failure = SaveError::Failure;

// Every file of a folder with its bytes.
std::map<std::string, std::string> Snapshot(const fs::path& folder) {
    // The map is keyed by file name, so two snapshots are equal exactly when the same files hold
    // the same bytes, in whatever order the directory lists them. Subfolders are skipped, so a
    // folder that appears or vanishes does not show here.
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.is_regular_file()) files[entry.path().filename().string()] = ReadAll(entry.path());
    return files;
}

// A data directory of its own for each test.
class SaveFilesTest : public ::testing::Test {
protected:
    // Without the override the tests would read and write the real data directory. With it, every
    // save path comes out below `dir`, in the "saves" folder that Saves() names.
    void SetUp() override { dv::Paths::SetDataDirOverride(dir.path); }
    void TearDown() override { dv::Paths::ResetForTests(); }

    fs::path Saves() const { return dir / "saves"; }
    // A save file with an explicit last write time, `age` seconds before a fixed moment.
    void SaveAged(const std::string& name, int age) {
        fs::create_directories(Saves());
        const fs::path file = Saves() / (name + ".xml");
        // The file goes through the real writer, so it is a readable save; the damage test takes
        // its bytes as the good original.
        SaveFiles::Write(file, DuskvaneTest::FilledDocument());
        // Writing stamps the file with the current time, so the age has to be set afterwards. A
        // larger age means an older file: age 300 lies 200 seconds before age 100.
        fs::last_write_time(file, reference - std::chrono::seconds(age));
    }

    TempDir dir;
    // Taken once per test, not once per save. Two saves given the same age therefore get exactly
    // the same time, which the tie in the listing test depends on.
    const fs::file_time_type reference = fs::file_time_type::clock::now();
};

// Keeps the order of the paths, since the listing tests compare order as well as content.
std::vector<std::string> Names(const std::vector<fs::path>& paths) {
    std::vector<std::string> names;
    for (const fs::path& p : paths)
        names.push_back(p.filename().string());
    return names;
}

TEST_F(SaveFilesTest, ListsOnlyThePlayersSavesNewestFirst) {
    // These two are the youngest files in the folder, so they would head the list if they were not
    // left out by name.
    SaveAged("start", 0);
    SaveAged("autosave", 1);
    SaveAged("quicksave1", 300);
    SaveAged("quicksave2", 100);
    SaveAged("fightWithCommandant", 200);
    SaveAged("saveGameApplicationQuit", 100);
    // Three things that must not be listed for other reasons: a wrong extension, a temp file whose
    // name merely contains ".xml", and a folder whose name ends in ".xml".
    WriteAll(Saves() / "notes.txt", "not a save");
    WriteAll(Saves() / "quicksave3.xml.tmp.4242.0", "left by a write that was cut off");
    fs::create_directories(Saves() / "old.xml");

    // The ages that remain are 100, 100, 200 and 300. The two files of age 100 tie, and
    // "quicksave2" comes before "saveGameApplicationQuit" by name.
    EXPECT_EQ(Names(SaveFiles::GetSavesFromDevice()),
              (std::vector<std::string>{"quicksave2.xml", "saveGameApplicationQuit.xml",
                                        "fightWithCommandant.xml", "quicksave1.xml"}))
        << "same age: by name";
    // An ASSERT, because the next line dereferences the optional.
    ASSERT_TRUE(SaveFiles::GetLastSaveName().has_value());
    EXPECT_EQ(*SaveFiles::GetLastSaveName(), Saves() / "quicksave2.xml");
}

TEST_F(SaveFilesTest, AFolderWithTheStartAndTravelSavesAndTwoQuickSavesContinuesWithTheNewerQuickSave) {
    SaveAged("start", 0);
    SaveAged("autosave", 0);
    // The lower number is the newer file here (50 seconds against 60), so the order can only come
    // from the write time and not from the number.
    SaveAged("quicksave1", 50);
    SaveAged("quicksave2", 60);
    EXPECT_EQ(Names(SaveFiles::GetSavesFromDevice()),
              (std::vector<std::string>{"quicksave1.xml", "quicksave2.xml"}));
    EXPECT_EQ(SaveFiles::GetLastSaveName(), Saves() / "quicksave1.xml");
}

TEST_F(SaveFilesTest, ListingCreatesAMissingFolderAndFindsNoSaveInIt) {
    // Makes sure the folder is really missing at the start; otherwise the check below that listing
    // created it would prove nothing.
    ASSERT_FALSE(fs::exists(Saves()));
    EXPECT_TRUE(SaveFiles::GetSavesFromDevice().empty());
    EXPECT_TRUE(fs::is_directory(Saves()));
    EXPECT_FALSE(SaveFiles::GetLastSaveName().has_value());
}

TEST_F(SaveFilesTest, AQuickSaveTakesTheSmallestFreeNumber) {
    struct Case {
        std::vector<std::string> existing;
        std::string next;
    };
    // In turn: an empty folder starts at 1, a gap between 1 and 3 is filled with 2, a full run of
    // 1 to 3 goes on with 4, and "quicksave0" and "autosave" do not count, so 1 is free although 2
    // is taken.
    const Case cases[] = {
        {{}, "quicksave1"},
        {{"quicksave1", "quicksave3"}, "quicksave2"},
        {{"quicksave1", "quicksave2", "quicksave3"}, "quicksave4"},
        {{"quicksave2", "quicksave0", "autosave"}, "quicksave1"},
    };
    for (const Case& c : cases) {
        // Each case needs an empty folder, because files left by the case before it would occupy
        // numbers.
        fs::remove_all(Saves());
        fs::create_directories(Saves());
        for (const std::string& name : c.existing)
            WriteAll(SaveFiles::PathFor(name), "x");
        // The existing files hold only "x", so the number is found from the file names and no file
        // has to be a readable save.
        EXPECT_EQ(SaveFiles::NextQuickSaveName(), c.next);
    }
}

TEST_F(SaveFilesTest, AWrittenSaveReadsBackAndCreatesTheFolder) {
    const fs::path file = SaveFiles::PathFor("quicksave1");
    SaveFiles::Write(file, DuskvaneTest::FilledDocument());
    EXPECT_EQ(file, dir / "saves" / "quicksave1.xml");
    const SaveDocument d = SaveFiles::Read(file);
    EXPECT_EQ(d.world.loc, "l1_vilage");
    // What lies on the disk is the writer's XML, encrypted, with nothing added: decrypting the raw
    // bytes gives back ToXml's text exactly.
    EXPECT_EQ(*ProtectionManager::Decrypt(ReadAll(file)), SaveWriter::ToXml(DuskvaneTest::FilledDocument()));
}

TEST_F(SaveFilesTest, EveryKindOfDamagedFileIsReportedWithItsNameAndTheReasonAndTouchesNoOtherSave) {
    // Two good neighbours, so that the checks in the loop can notice if reading the damaged file
    // changes or hides another save.
    SaveAged("quicksave1", 10);
    SaveAged("fightWithCommandant", 20);
    const std::string good = ReadAll(Saves() / "quicksave1.xml");
    std::string wrongKey;
    {
        // The other phrase is in force only inside this block. The text is encrypted with it and
        // later read with the usual one, so it is well-formed Base64 of whole cipher blocks and
        // fails only at decryption.
        ScopedEnv otherKey("DUSKVANE_SAVE_KEY", "SomeoneElsesPhrase");
        wrongKey = ProtectionManager::Encrypt(SaveWriter::ToXml(DuskvaneTest::FilledDocument()));
    }
    // The sixth character from the end lies in the group of four before the last one, clear of any
    // '=' padding, and its bits fall in the last 16-byte block. Swapping in 'A' or 'B' always
    // changes it and keeps it valid Base64, so neither the alphabet nor the length gives the
    // damage away.
    std::string lastBlockSpoiled = good;
    lastBlockSpoiled[lastBlockSpoiled.size() - 6] =
        lastBlockSpoiled[lastBlockSpoiled.size() - 6] == 'A' ? 'B' : 'A';

    struct Case {
        const char* name;
        std::string bytes;
        Failure failure;
        const char* inReason;
    };
    // The cases walk through the stages of a read. Cutting 3 characters leaves an incomplete group
    // of 4; cutting 8 leaves whole groups but takes 4 to 6 bytes off the last 16-byte block. The
    // last two documents both lack <world>, yet only the one with the known version is reported
    // for it, so the version has to be checked before the sections.
    const Case cases[] = {
        {"a plain XML file", SaveWriter::ToXml(DuskvaneTest::FilledDocument()), Failure::NotBase64,
         "not an encrypted save (not Base64: '<' at offset 0)"},
        {"a line break after the text", good + "\n", Failure::NotBase64, "a line break at offset"},
        {"another pass phrase", wrongKey, Failure::NotDecrypted, "does not decrypt"},
        {"a damaged last block", lastBlockSpoiled, Failure::NotDecrypted, "does not decrypt"},
        {"cut inside a Base64 group", good.substr(0, good.size() - 3), Failure::Truncated,
         "do not end a group of 4"},
        {"cut inside a cipher block", good.substr(0, good.size() - 8), Failure::Truncated,
         "do not end a 16-byte block"},
        {"an empty file", "", Failure::Truncated, "the file is empty"},
        {"encrypted text that is not XML", ProtectionManager::Encrypt("saved game, honest"), Failure::NotXml,
         "not an XML document"},
        {"a document without its sections",
         ProtectionManager::Encrypt("<section><version value=\"0.1.03\"/></section>"),
         Failure::MissingElement, "<section> has no <world>"},
        {"a version from the future",
         ProtectionManager::Encrypt("<section><version value=\"0.2.00\"/></section>"),
         Failure::UnknownVersion, "version \"0.2.00\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = Saves() / "damaged.xml";
        WriteAll(file, c.bytes);
        // Taken after the damaged file is written, so the comparison below also proves that a
        // failed read leaves the damaged file itself as it was.
        const auto before = Snapshot(Saves());
        try {
            SaveFiles::Read(file);
            // Reached only when Read returns instead of throwing, which would mean the damage went
            // unnoticed.
            ADD_FAILURE() << "read";
        } catch (const SaveError& e) {
            // Compares the names and not the enum values, so a mismatch prints as words.
            EXPECT_EQ(SaveError::FailureName(e.Why()), std::string(SaveError::FailureName(c.failure)))
                << e.what();
            EXPECT_EQ(e.File(), file.string());
            // rfind with position 0 can match only at the start, so this checks that the message
            // begins with the path, a colon and a blank.
            EXPECT_EQ(std::string(e.what()).rfind(file.string() + ": ", 0), 0u) << e.what();
            EXPECT_NE(e.Reason().find(c.inReason), std::string::npos) << e.Reason();
        }
        EXPECT_EQ(Snapshot(Saves()), before);
        // The two good saves and damaged.xml: a file that cannot be read is still listed, so
        // listing must not depend on a successful read.
        EXPECT_EQ(Names(SaveFiles::GetSavesFromDevice()).size(), 3u);
    }
}

TEST_F(SaveFilesTest, AMissingOrUnreadableFileIsReportedAsSuch) {
    // A folder with a save's name exists but cannot be read as a file, which has to come out as
    // Unreadable and not as FileNotFound.
    fs::create_directories(Saves() / "folder.xml");
    struct Case {
        fs::path file;
        Failure failure;
    };
    const Case cases[] = {{Saves() / "nothing.xml", Failure::FileNotFound},
                          {Saves() / "folder.xml", Failure::Unreadable}};
    for (const Case& c : cases) {
        try {
            SaveFiles::Read(c.file);
            ADD_FAILURE() << c.file << " read";
        } catch (const SaveError& e) {
            EXPECT_EQ(e.Why(), c.failure) << e.what();
            EXPECT_EQ(e.File(), c.file.string());
        }
    }
}

TEST_F(SaveFilesTest, WhatAReadSkipsGoesToTheLogWithTheFileName) {
    DuskvaneTest::LogCapture log;
    SaveDocument d = DuskvaneTest::FilledDocument();
    // In the saved list a colon separates an id from its value, as in "ok:1;bad:entry:0.5", so the
    // second entry cannot be split cleanly when it is read.
    d.characters[0].records[0].corpseItems = {{"ok", 1.0f}, {"bad:entry", 0.5f}};
    const fs::path file = SaveFiles::PathFor("odd");
    // Must not throw: an entry the reader skips with a warning does not make the save unreadable,
    // so the write still counts as good.
    SaveFiles::Write(file, d);
    const SaveDocument back = SaveFiles::Read(file);
    EXPECT_EQ(back.warnings.size(), 1u);
    // The log line joins the file, which Read knows, to the element's path inside the document, so
    // a player's log shows both which save and which record lost something.
    EXPECT_TRUE(log.Contains(dv::LogLevel::Warning, file.string() + ": <section/characters/l1_vilage/npc0>"));
}

// Lets a test make the next writes fail part of the way, as a full disk would, and puts the limit back.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        // Going past the limit raises SIGXFSZ, which ends the process by default. With the signal
        // ignored, the write returns an error instead, as it would on a full disk. It must be
        // ignored before the limit is lowered.
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &old_);
        rlimit limit = old_;
        // Only the soft limit is lowered. The hard limit stays as it was, because a process
        // without privileges could not raise it again in the destructor.
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        // The limit goes back before the signal handler, so there is no moment when the low limit
        // applies and the signal could still end the process. Both settings are process-wide, so
        // the object should live no longer than the write under test.
        setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, oldHandler_);
    }

private:
    rlimit old_{};
    void (*oldHandler_)(int) = nullptr;
};

TEST_F(SaveFilesTest, AWriteCutOffHalfWayLeavesTheOldSaveIntactAndNoTempFile) {
    const fs::path file = SaveFiles::PathFor("quicksave1");
    SaveFiles::Write(file, DuskvaneTest::FilledDocument());
    const auto before = Snapshot(Saves());

    SaveDocument bigger = DuskvaneTest::FilledDocument();
    bigger.world.loc = "l2_forest";
    // Each record takes about 50 characters of XML, so 500 of them make some 25,000 and the file
    // is sure to run past the 4096-byte limit.
    for (int i = 0; i < 500; ++i)
        bigger.itemsOnScene[1].records.push_back({"bangage", {1, 2, 3}, {}, 1.0f});
    try {
        // Declared inside the try block, so that unwinding lifts the limit before the catch block
        // and the checks after it run.
        FileSizeLimit fullDisk(4096);
        SaveFiles::Write(file, bigger);
        ADD_FAILURE() << "written past the limit";
    } catch (const SaveError& e) {
        EXPECT_EQ(e.Why(), Failure::WriteFailed);
        EXPECT_NE(e.Reason().find("the previous file is kept"), std::string::npos) << e.what();
    }
    // The first write replaced nothing and so made no backup; equal snapshots therefore rule out a
    // stray .bak file as well as a temp file.
    EXPECT_EQ(Snapshot(Saves()), before) << "the old save unchanged and nothing else left in the folder";
    EXPECT_EQ(SaveFiles::Read(file).world.loc, "l1_vilage");
}

TEST_F(SaveFilesTest, ASaveReplacingAnotherKeepsItAsTheOneBackupWhichIsNeverListed) {
    const fs::path file = SaveFiles::PathFor("quicksave1");
    // Three documents that differ only in currentPhase, which then tells which generation a file
    // holds.
    SaveDocument first = DuskvaneTest::FilledDocument(), second = first, third = first;
    second.story.currentPhase = 20;
    third.story.currentPhase = 30;
    SaveFiles::Write(file, first);
    EXPECT_FALSE(fs::exists(SaveFiles::BackupOf(file))) << "nothing was replaced";
    const std::string firstBytes = ReadAll(file);
    SaveFiles::Write(file, second);
    // The backup is compared by its bytes: it is the replaced file itself and not a fresh encoding
    // of its document.
    EXPECT_EQ(ReadAll(SaveFiles::BackupOf(file)), firstBytes);
    // The third write pushes the second save into the backup and the first is gone: the file holds
    // phase 30, the backup phase 20.
    SaveFiles::Write(file, third);
    EXPECT_EQ(SaveFiles::Read(SaveFiles::BackupOf(file)).story.currentPhase, 20) << "one generation only";
    EXPECT_EQ(SaveFiles::Read(file).story.currentPhase, 30);
    EXPECT_EQ(Names(SaveFiles::GetSavesFromDevice()), (std::vector<std::string>{"quicksave1.xml"}));
}

TEST_F(SaveFilesTest, ASaveThatDoesNotReadBackIsReportedAndThePreviousOneIsPutBack) {
    const fs::path file = SaveFiles::PathFor("fightWithCommandant");
    SaveFiles::Write(file, DuskvaneTest::FilledDocument());
    const std::string good = ReadAll(file);
    // Written fine, but no reader takes it: there are no ground items for the location it names.
    SaveDocument unreadable = DuskvaneTest::FilledDocument();
    // world.loc still names l1_vilage, so the writer has nothing to object to and the fault shows
    // only when the file is read back.
    unreadable.itemsOnScene.clear();
    try {
        SaveFiles::Write(file, unreadable);
        ADD_FAILURE() << "a save that does not read back was taken for written";
    } catch (const SaveError& e) {
        EXPECT_EQ(e.Why(), Failure::WriteFailed);
        EXPECT_NE(e.Reason().find("does not read back"), std::string::npos) << e.what();
        EXPECT_NE(
            e.Reason().find("the previous save is back in place, and kept in fightWithCommandant.xml.bak"),
            std::string::npos)
            << e.what();
    }
    // Unlike a write that is cut off, this failure comes after the old save has moved to the
    // backup. The old bytes must therefore be in both places, the save restored and the backup
    // kept.
    EXPECT_EQ(ReadAll(file), good);
    EXPECT_EQ(ReadAll(SaveFiles::BackupOf(file)), good);

    const fs::path fresh = SaveFiles::PathFor("gateFalse");
    // With no previous save to put back, the file that was just written has to be removed instead.
    EXPECT_THROW(SaveFiles::Write(fresh, unreadable), SaveError);
    EXPECT_FALSE(fs::exists(fresh)) << "no unreadable save is left where none was";
}

TEST_F(SaveFilesTest, ASaveThatCannotBeBuiltWritesNothing) {
    const fs::path file = SaveFiles::PathFor("quicksave1");
    SaveFiles::Write(file, DuskvaneTest::FilledDocument());
    const auto before = Snapshot(Saves());
    SaveDocument broken = DuskvaneTest::FilledDocument();
    // A chest id becomes an element name in the XML, and such a name cannot contain blanks.
    broken.chests.push_back({"chest with blanks", std::nullopt, {}});
    try {
        SaveFiles::Write(file, broken);
        ADD_FAILURE() << "written";
    } catch (const SaveError& e) {
        // InvalidName and not WriteFailed, because the text is built before any file is touched.
        // SaveWriter::ToXml is given no path, so Write has to add the file to the error.
        EXPECT_EQ(e.Why(), Failure::InvalidName);
        EXPECT_EQ(e.File(), file.string());
    }
    EXPECT_EQ(Snapshot(Saves()), before);
}

TEST_F(SaveFilesTest, ANewGameWritesTheTemplateAsOneLineOfEncryptedMarkup) {
    const fs::path file = SaveFiles::WriteNewGame();
    EXPECT_EQ(file, Saves() / "start.xml");
    const std::string text = *ProtectionManager::Decrypt(ReadAll(file));
    // Fixes the start of the template: the current version, then <world> directly, without the
    // <jumping> element that a save made for travel has between them.
    EXPECT_EQ(text.rfind("<section><version value=\"0.1.03\"/><world>", 0), 0u) << text.substr(0, 80);
    EXPECT_EQ(text.find('\n'), std::string::npos);
    EXPECT_EQ(SaveFiles::Read(file).world.loc, "l2_forest");
    EXPECT_TRUE(SaveFiles::GetSavesFromDevice().empty()) << "the start file is not a save to continue";
}

// A game killed while saving (power cut, the system ending it) never costs the save: the file is the
// old or the new one byte for byte, and the next start clears the temp files it left.
TEST_F(SaveFilesTest, KillingTheGameDuringSavesLeavesTheOldOrTheNewFileAndTheNextStartNoTempFile) {
    const fs::path file = SaveFiles::PathFor("quicksave1");
    SaveDocument older = DuskvaneTest::FilledDocument();
    SaveDocument newer = older;
    newer.world.loc = "l2_forest";
    for (int i = 0; i < 300; ++i)
        newer.itemsOnScene[1].records.push_back({"bangage", {1, 2, 3}, {}, 1.0f});
    // Writing the newer document and then the older one leaves both the save and its backup in
    // place, so there are two files from the first round on. The bytes kept here serve for every
    // later round, which relies on Write giving the same bytes for the same document.
    SaveFiles::Write(file, newer);
    const std::string newerBytes = ReadAll(file);
    SaveFiles::Write(file, older);
    const std::string olderBytes = ReadAll(file);

    LogCapture quiet; // each start reports the temp file it removed
    int cutOff = 0;   // rounds that left a temp file: the kill landed inside a write
    for (uint64_t round = 0; round < 300; ++round) {
        // The loop has no end of its own; the writer runs until it is killed. Each finished write
        // is reported through done(), and the two documents alternate, so every write really
        // changes the file.
        KillOneWriter(round, [&](const std::function<void()>& done) {
            for (int i = 0;; ++i) {
                SaveFiles::Write(file, i % 2 == 0 ? newer : older);
                done();
            }
        });
        // The save and its backup, each the old or the new one whole.
        const std::string backup = SaveFiles::BackupOf(file).filename().string();
        // Counted before the clean-up. The save and its backup make two files, so a third one is
        // the temp file of an interrupted write.
        cutOff += Snapshot(Saves()).size() > 2;
        // Stands for the next start of the game and must remove only temp files; the checks below
        // need the save and the backup to survive it.
        SaveFiles::RemoveStaleTempFiles();
        const auto files = Snapshot(Saves());
        // Exactly two also means that no kill may fall into a moment when the save or the backup
        // is missing, for instance between making the backup and putting the new file in place.
        ASSERT_EQ(files.size(), 2u) << "round " << round;
        for (const auto& [name, bytes] : files) {
            ASSERT_TRUE(name == file.filename().string() || name == backup) << name;
            ASSERT_TRUE(bytes == olderBytes || bytes == newerBytes) << name << ", round " << round;
        }
    }
    // Recorded and not checked, since where a kill lands depends on timing and differs from run to
    // run.
    RecordProperty("killedInsideAWrite", cutOff);
}

} // namespace
