// The content check: clean fixtures pass; broken ones list every problem by file and line,
// including asset paths that name nothing.
#include "engine/core/Engine.h"
#include "engine/scene/AssetValidator.h"
#include "tests/engine/assets/TestAssets.h"
#include "tests/engine/platform/LogCapture.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

using dv::AssetValidator;

TEST(AssetValidator, CleanContentHasNoProblems) {
    dv::Engine engine;
    ScopedAssetRoot root(ScopedAssetRoot::Fixtures("assets"));
    // BuiltInOnly leaves out checks registered through AddCheck, so the result does not depend on
    // what else in the process has added one.
    const dv::LoadReport report = AssetValidator::Run(AssetValidator::Checks::BuiltInOnly);
    EXPECT_TRUE(report.Ok()) << report.ToString();
}

TEST(AssetValidator, BrokenContentListsEveryProblemOnceByFileAndLine) {
    dv::Engine engine;
    LogCapture log;
    ScopedAssetRoot root(ScopedAssetRoot::Fixtures("broken"));
    const dv::LoadReport report = AssetValidator::Run(AssetValidator::Checks::BuiltInOnly);
    const std::string text = report.ToString();
    // Each entry is the start of a problem's text, with its file and line. A broken fixture added
    // to the folder needs its own entry here to be covered.
    const char* expected[] = {
        "Scenes/BadXml.xml:6: bad XML",
        "Scenes/UnknownComponent.xml:4: 'Guard': unknown component 'NoSuchController'",
        "Scenes/UnknownField.xml:6: 'Guard' TestKinds: unknown field 'spede'",
        "Scenes/DanglingReference.xml:6: 'Squad' TestSquad.first: dangling reference 'nobody'",
        "Scenes/MissingAssets.xml:5: texture 'Textures/none' not found (.png, .jpg, .tga)",
        "Scenes/MissingAssets.xml:6: template 'Templates/Nowhere' not found",
        "Scenes/MissingAssets.xml:7: 'Props' TestKinds.hitSound: sound path '../outside' refused",
        "Scenes/MissingAssets.xml:9: template 'Templates/Missing' not found",
        "Templates/Loop.xml:4: template 'Templates/Loop' includes itself",
    };
    for (const char* line : expected) {
        SCOPED_TRACE(line);
        // Finding the text at position 0 means the problem starts with it, so further detail, such
        // as a parser's own message, may follow. The count must be exactly one: a problem reported
        // twice fails as well.
        EXPECT_EQ(std::count_if(report.Problems().begin(), report.Problems().end(),
                                [&](const dv::LoadProblem& p) { return p.ToString().rfind(line, 0) == 0; }),
                  1)
            << text;
    }
}

TEST(AssetValidator, ChecksAddedByLaterSystemsRunAndPrintingGivesTheExitCode) {
    dv::Engine engine;
    LogCapture log;
    ScopedAssetRoot root(ScopedAssetRoot::Fixtures("assets"));
    // Static, so the lambda can read it without a capture and it is still there if the registered
    // check runs after this test has ended.
    static bool fail = false;
    AssetValidator::AddCheck("test table", [](dv::LoadReport& report) {
        if (fail) report.Error("Localization/UIEn.xml", 3, "key 'actionPick' has no German text");
    });
    // The line break at the end makes the search match a whole printed line: file, line, message
    // and nothing after it.
    const std::string problem = "Localization/UIEn.xml:3: key 'actionPick' has no German text\n";
    std::ostringstream passing;
    // The exit code is left unchecked here, because the other added checks run as well and may
    // find problems in the fixture folder.
    AssetValidator::RunAndPrint(passing);
    EXPECT_EQ(passing.str().find(problem), std::string::npos);
    fail = true;
    std::ostringstream failing;
    EXPECT_EQ(AssetValidator::RunAndPrint(failing), 1);
    EXPECT_NE(failing.str().find(problem), std::string::npos) << failing.str();
    std::ostringstream builtIn; // the game's own checks are written for the shipped folder, not this one
    // The flag is still true at this point, so a result of 0 shows that the added check was
    // skipped, not that it passed.
    EXPECT_EQ(AssetValidator::RunAndPrint(builtIn, AssetValidator::Checks::BuiltInOnly), 0);
    EXPECT_NE(builtIn.str().find("assets ok"), std::string::npos) << builtIn.str();
    // The check is not unregistered, so the flag is lowered to keep it quiet in any later run.
    fail = false;
}

} // namespace
