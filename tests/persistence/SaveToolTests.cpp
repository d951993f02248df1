// "duskvane-save inspect" and "verify" as a user runs them: the summary of a save, and an exit
// code that says whether the game would load it.
#include "core/ProtectionManager.h"
#include "persistence/SaveWriter.h"
#include "tests/engine/platform/ScopedEnv.h"
#include "tests/engine/platform/TempDir.h"
#include "tests/persistence/SampleSaves.h"
#include "tests/persistence/TestFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <sys/wait.h>

namespace {

using namespace Duskvane;
namespace fs = std::filesystem;
using DuskvaneTest::Quoted;
using DuskvaneTest::ReadAll;
using DuskvaneTest::WriteAll;

// The tests start the built command-line program as a separate process and judge it by its exit
// code and by what it printed. Each test writes its save files into a temporary folder, either
// through Save() or by hand when the file has to be damaged, unencrypted or of another version.
// Run() then executes one command and leaves its two output streams in the members, replacing
// those of the run before. The key has to be in the environment before a file is encrypted, and
// the child process inherits it.
class SaveTool : public ::testing::Test {
protected:
    void SetUp() override {
        ProtectionManager::SetConfiguredPassPhrase("");
        ASSERT_TRUE(fs::exists(tool)) << tool << " is missing: build the duskvane-save target";
    }

    // Exit code; stdout and stderr are left in `output` and `errors`.
    int Run(const std::string& args) {
        // The tool's path and the two output files are quoted here, but args goes to the shell as
        // it is, so callers must quote the paths they put into it.
        const std::string command =
            Quoted(tool) + " " + args + " >" + Quoted(dir / "stdout") + " 2>" + Quoted(dir / "stderr");
        const int status = std::system(command.c_str());
        output = ReadAll(dir / "stdout");
        errors = ReadAll(dir / "stderr");
        // std::system returns a wait status, not the exit code, so it has to be unpacked. A shell
        // that could not be started or was ended by a signal gives -1, which matches none of the
        // codes the tests expect (0, 1 and 2).
        return (status != -1 && WIFEXITED(status)) ? WEXITSTATUS(status) : -1;
    }

    // Returning the path lets a test call this inside the argument of Run(): the file is then
    // written before the command starts.
    fs::path Save(const std::string& name, const SaveDocument& d) {
        const fs::path file = dir / name;
        WriteAll(file, SaveWriter::ToFileText(d));
        return file;
    }

    ScopedEnv key{"DUSKVANE_SAVE_KEY", "ToolTestPhrase"};
    const fs::path tool = DUSKVANE_BINARY_DIR "/duskvane-save";
    TempDir dir;
    std::string output, errors;
};

TEST_F(SaveTool, InspectPrintsTheSaveAsTheGameReadsIt) {
    SaveDocument d = DuskvaneTest::FilledDocument();
    // The arrival point is what turns the sample into a location save, which the kind and
    // jumpPoint fragments below depend on.
    d.jumpPoint = 2;
    ASSERT_EQ(Run("inspect " + Quoted(Save("travel.xml", d))), 0) << errors;
    // Each fragment is searched for on its own, so their order does not matter. Those with a line
    // break also fix the indentation and which key comes first in its object.
    for (const char* part : {"\"version\": \"0.1.03\"",
                             "\"kind\": \"location save\"",
                             "\"location\": \"l1_vilage\"",
                             "\"jumpPoint\": 2",
                             "\"clock\": \"03/02/2031 13:05:09\"",
                             "\"phase\": 17",
                             "\"phaseName\": \"SpeakWithMechanic\"",
                             "\"notepadPhase\": 16",
                             "\"health\": 57",
                             "\"pos\": [-42.5, 1.2, 118]",
                             "\"outfit\": {\n      \"id\": \"OutfitJacket\"",
                             "\"slot2\": null",
                             "\"c\": 10",
                             "\"belt\": [\n    \"bangage\",\n    \"AmmoPistol\"",
                             "\"noncombatants_vilage_regular_1\": 2",
                             "\"characterCount\": 4",
                             "\"itemCount\": 2",
                             "\"plantCount\": 1",
                             "\"nonCombatantCount\": 2",
                             "\"state\": \"GuardingState\"",
                             "\"timeDead\": \"03/02/2031 13:05:09\"",
                             "\"id\": \"SawmillMechanicQuest\",\n      \"lastRefill\": null",
                             "\"loc\": \"l4_sawmill\"",
                             "\"loads\": true",
                             "\"problems\": []"})
        EXPECT_NE(output.find(part), std::string::npos) << part << "\n" << output;
    // When the cave's object is printed, both searches must land on the same offset, so the first
    // such object has to open with no characters and one item.
    EXPECT_EQ(output.find("\"l5_cave\": {\n      \"characterCount\": 0,\n      \"itemCount\": 1"),
              output.find("\"l5_cave\": {"))
        << output;
}

TEST_F(SaveTool, InspectOfTheOldestLayoutShowsOnlyWhatItCarries) {
    // ToFileText takes no version, so the old layout is written as text first and encrypted in a
    // second step.
    const std::string legacy = DuskvaneTest::WriteAsVersion(DuskvaneTest::FilledDocument(), "0.1.01");
    WriteAll(dir / "old.xml", ProtectionManager::Encrypt(legacy));
    ASSERT_EQ(Run("inspect " + Quoted(dir / "old.xml")), 0) << errors;
    EXPECT_NE(output.find("\"version\": \"0.1.01\""), std::string::npos);
    for (const char* absent :
         {"notepadPhase", "\"belt\"", "nonCombatantDialogs", "\"chests\"", "plantCount", "\"luck\""})
        EXPECT_EQ(output.find(absent), std::string::npos) << absent;
}

TEST_F(SaveTool, VerifyExitsZeroExactlyWhenTheGameWouldLoadTheSave) {
    SaveDocument noTemplate = DuskvaneTest::FilledDocument();
    noTemplate.inventory.belt.push_back("AmmoLaser");
    // This text is encrypted like a good save, so that the tool gets as far as the version and
    // refuses the file for that alone. The plain one below is the reverse: a good document that
    // was never encrypted.
    const std::string unknownVersion = DuskvaneTest::WriteAsVersion(DuskvaneTest::FilledDocument(), "0.0.9");
    WriteAll(dir / "future.xml", ProtectionManager::Encrypt(unknownVersion));
    WriteAll(dir / "plain.xml", SaveWriter::ToXml(DuskvaneTest::FilledDocument()));

    struct Case {
        const char* name;
        fs::path file;
        int exitCode;
        const char* message;
    };
    const Case cases[] = {
        {"a good save", Save("good.xml", DuskvaneTest::FilledDocument()), 0, ""},
        {"an item without a template", Save("laser.xml", noTemplate), 1,
         "\"AmmoLaser\", which has no template"},
        {"an unknown version", dir / "future.xml", 1,
         "version \"0.0.9\" is not one this game reads (0.1.01, 0.1.02, 0.1.03) [UnknownVersion]"},
        {"a file that is not encrypted", dir / "plain.xml", 1, "not an encrypted save"},
        {"a missing file", dir / "none.xml", 1, "cannot read input"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Run("verify " + Quoted(c.file)), c.exitCode) << errors;
        EXPECT_NE(errors.find(c.message), std::string::npos) << errors;
    }
    // The loop ends with the missing file, so output no longer belongs to the good save. It is
    // verified once more to look at the line printed on success.
    EXPECT_EQ(Run("verify " + Quoted(Save("good.xml", DuskvaneTest::FilledDocument()))), 0);
    EXPECT_NE(output.find("loads (version 0.1.03, l1_vilage)"), std::string::npos) << output;
}

TEST_F(SaveTool, InspectOfADamagedFileExitsNonZeroWithTheReason) {
    const std::string good = SaveWriter::ToFileText(DuskvaneTest::FilledDocument());
    // Losing the last five bytes must be reported as a file cut short, with its own tag.
    WriteAll(dir / "cut.xml", good.substr(0, good.size() - 5));
    EXPECT_EQ(Run("inspect " + Quoted(dir / "cut.xml")), 1);
    EXPECT_TRUE(output.empty()) << output;
    EXPECT_NE(errors.find("cut.xml: cut short"), std::string::npos) << errors;
    EXPECT_NE(errors.find("[Truncated]"), std::string::npos) << errors;
    // Code 2 keeps a wrongly typed command apart from a save that cannot be read, which gives 1.
    EXPECT_EQ(Run("inspect"), 2) << "a missing argument is a usage error";
    EXPECT_NE(errors.find("inspect takes FILE"), std::string::npos) << errors;
}

} // namespace
