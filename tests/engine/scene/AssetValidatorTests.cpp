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
    const dv::LoadReport report = AssetValidator::Run();
    EXPECT_TRUE(report.Ok()) << report.ToString();
}

TEST(AssetValidator, BrokenContentListsEveryProblemOnceByFileAndLine) {
    dv::Engine engine;
    LogCapture log;
    ScopedAssetRoot root(ScopedAssetRoot::Fixtures("broken"));
    const dv::LoadReport report = AssetValidator::Run();
    const std::string text = report.ToString();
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
        EXPECT_EQ(std::count_if(report.Problems().begin(), report.Problems().end(),
                                [&](const dv::LoadProblem& p) { return p.ToString().rfind(line, 0) == 0; }),
                  1)
            << text;
    }
}

TEST(AssetValidator, ChecksAddedByLaterSystemsRunAndPrintingGivesTheExitCode) {
    dv::Engine engine;
    ScopedAssetRoot root(ScopedAssetRoot::Fixtures("assets"));
    static bool fail = false;
    AssetValidator::AddCheck("test table", [](dv::LoadReport& report) {
        if (fail) report.Error("Localization/UIEn.xml", 3, "key 'actionPick' has no German text");
    });
    std::ostringstream out;
    EXPECT_EQ(AssetValidator::RunAndPrint(out), 0);
    EXPECT_NE(out.str().find("assets ok"), std::string::npos);
    fail = true;
    LogCapture log;
    std::ostringstream failing;
    EXPECT_EQ(AssetValidator::RunAndPrint(failing), 1);
    fail = false;
    EXPECT_NE(
        failing.str().find("Localization/UIEn.xml:3: key 'actionPick' has no German text\n1 problem(s)"),
        std::string::npos)
        << failing.str();
}

} // namespace
