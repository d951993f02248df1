// The locations' content check: missing meshes, materials and textures, chest ids a save could not
// hold or that two chests share, exits to nowhere, each named by file and line.
#include "engine/core/Engine.h"
#include "persistence/LocationContentCheck.h"
#include "tests/engine/assets/TestAssets.h"
#include "tests/engine/platform/LogCapture.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

TEST(LocationContentCheck, NamesEveryBrokenPathChestAndExitByFileAndLine) {
    dv::Engine engine;
    LogCapture log;
    ScopedAssetRoot root(ScopedAssetRoot::Fixtures("locations"));
    dv::LoadReport report;
    Duskvane::LocationContentCheck::Run(report);
    const std::string text = report.ToString();
    const char* expected[] = {
        "Scenes/Hamlet.xml:8: mesh 'Meshes/none' not found",
        "Scenes/Hamlet.xml:9: material 'Materials/missing' not found",
        "Scenes/Hamlet.xml:12: texture 'Textures/flat' not found",
        "Materials/ok.xml:3: texture 'Textures/gone' not found",
        "Scenes/Hamlet.xml:14: chest id '1stChest' cannot be saved",
        "Scenes/Hamlet.xml:16: exit to 'Nowhere': there is no such scene",
        "Scenes/Hamlet.xml:17: exit to 'Farm' at jump point 2: Farm has 2 jump point(s)",
        "Scenes/Hamlet.xml:19: material 'Materials/roof' not found", // the second of a renderer's
    };
    for (const char* line : expected) {
        SCOPED_TRACE(line);
        EXPECT_EQ(std::count_if(report.Problems().begin(), report.Problems().end(),
                                [&](const dv::LoadProblem& p) { return p.ToString().rfind(line, 0) == 0; }),
                  1)
            << text;
    }
    // one of the two chests sharing an id is named, with the other's place
    EXPECT_NE(text.find("chest id 'HamletChest' is also used at Scenes/"), std::string::npos) << text;
    EXPECT_EQ(report.Problems().size(), std::size(expected) + 1) << text;
}

TEST(LocationContentCheck, TheShippedLocationsPass) {
    dv::Engine engine;
    dv::LoadReport report;
    Duskvane::LocationContentCheck::Run(report);
    EXPECT_TRUE(report.Ok()) << report.ToString();
}

} // namespace
