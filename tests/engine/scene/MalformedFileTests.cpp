// Broken scene files: every problem names the file, the line and what was wrong, and the rest of
// the file still loads.
#include "engine/assets/DataDocument.h"
#include "engine/assets/LoadReport.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/scene/ObjectTreeBuilder.h"
#include "engine/scene/SceneManager.h"
#include "tests/engine/assets/TestAssets.h"
#include "tests/engine/assets/TestComponents.h"
#include "tests/engine/platform/LogCapture.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using dv::SceneManager;

// Each test gets its own engine and log capture, and has the folder of broken fixtures as its
// asset root. The members are destroyed in reverse order, so the engine goes last.
class MalformedFileTest : public ::testing::Test {
protected:
    dv::Engine engine;
    ScopedAssetRoot root{ScopedAssetRoot::Fixtures("broken")};
    LogCapture log;
};

TEST_F(MalformedFileTest, EachProblemNamesFileLineAndWhatWasWrongAndTheRestLoads) {
    // One broken scene with the first problem it must report, and a callback that looks at the
    // built scene for what the problem must not have taken down with it.
    struct Case {
        const char* scene;
        int line;
        const char* problem;
        std::function<void(dv::Scene&)> rest; ///< what must still have loaded
    };
    const Case cases[] = {
        {"UnknownComponent", 4, "'Guard': unknown component 'NoSuchController'",
         [](dv::Scene& s) { EXPECT_EQ(s.Find("Guard")->GetComponent<dvtest::TestKinds>()->count, 7); }},
        {"UnknownField", 6, "'Guard' TestKinds: unknown field 'spede'",
         [](dv::Scene& s) {
             // The component with the unknown field is kept, and its other fields still take their
             // values.
             auto* kinds = s.Find("Guard")->GetComponent<dvtest::TestKinds>();
             EXPECT_EQ(kinds->count, 7);
             EXPECT_EQ(kinds->speed, 3.5f);
         }},
        {"DanglingReference", 6, "'Squad' TestSquad.first: dangling reference 'nobody'",
         [](dv::Scene& s) {
             // Only the dangling reference stays empty; the valid one in the same component is
             // resolved, here to the squad's own object.
             auto* squad = s.Find("Squad")->GetComponent<dvtest::TestSquad>();
             EXPECT_EQ(squad->leader.Get(), s.Find("Squad"));
             EXPECT_FALSE(squad->first);
         }},
        {"WrongReferenceType", 5, "'Squad' TestSquad.first: reference 'lonely' is not a TestSoldier",
         [](dv::Scene& s) { EXPECT_FALSE(s.Find("Squad")->GetComponent<dvtest::TestSquad>()->first); }},
        {"BadValue", 5, "'Guard' TestKinds.speed: 'fast' is not a number",
         [](dv::Scene& s) { EXPECT_EQ(s.Find("Guard")->GetComponent<dvtest::TestKinds>()->count, 12); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        // A new report for each case, so that its first problem belongs to this scene.
        dv::LoadReport report;
        std::unique_ptr<dv::Scene> scene = SceneManager::BuildScene(c.scene, report);
        ASSERT_NE(scene, nullptr);
        // Must stop the test when there are no problems, because the next line indexes the first
        // one.
        ASSERT_FALSE(report.Ok());
        // Only the first problem is compared: BadValue holds two, and the second has a test of its
        // own.
        const dv::LoadProblem& p = report.Problems()[0];
        EXPECT_EQ(p.file, std::string("Scenes/") + c.scene + ".xml");
        EXPECT_EQ(p.line, c.line);
        EXPECT_NE(p.message.find(c.problem), std::string::npos) << p.message;
        // The log gathers entries from all cases, so the file and line are part of the match. One
        // hit means the problem is logged once as well as reported.
        EXPECT_EQ(log.Count(dv::LogLevel::Error, p.file + ":" + std::to_string(c.line) + ":", c.problem), 1);
        scene->Activate(); // Find sees active objects only
        c.rest(*scene);
    }
}

TEST_F(MalformedFileTest, EveryBadValueOfAComponentIsReportedNotOnlyTheFirst) {
    dv::LoadReport report;
    SceneManager::BuildScene("BadValue", report);
    ASSERT_EQ(report.Problems().size(), 2u);
    EXPECT_EQ(report.Problems()[1].ToString(),
              "Scenes/BadValue.xml:6: 'Guard' TestKinds.mood: 'Sleepy' is not one of: Calm, Angry");
}

TEST_F(MalformedFileTest, BadXmlIsReportedWithItsLineAndBuildsNothing) {
    dv::LoadReport report;
    // Text that does not parse gives no scene at all, unlike the other broken files, which give a
    // scene with parts left out.
    EXPECT_EQ(SceneManager::BuildScene("BadXml", report), nullptr);
    ASSERT_EQ(report.Problems().size(), 1u);
    EXPECT_EQ(report.Problems()[0].file, "Scenes/BadXml.xml");
    EXPECT_EQ(report.Problems()[0].line, 6);
    EXPECT_NE(report.Problems()[0].message.find("bad XML"), std::string::npos);
}

// A modded scene nested 30,000 deep once overflowed the stack while it was read.
TEST_F(MalformedFileTest, ObjectsNestedTooDeepAreReportedAndTheLevelsAboveLoad) {
    std::string text = "<scene>\n";
    const int levels = 30000;
    for (int i = 0; i < levels; ++i)
        text += "<object name=\"L" + std::to_string(i) + "\">\n";
    for (int i = 0; i < levels; ++i)
        text += "</object>";
    text += "\n</scene>\n";
    dv::LoadReport report;
    dv::DataDocument document;
    // Parsing must accept the full depth without an error: the limit is applied by the builder,
    // not by the document.
    ASSERT_TRUE(document.Parse(text, "Scenes/Deep.xml", report));
    dv::Scene scene("Deep", false);
    dv::ObjectTreeBuilder builder(document, scene, report, dv::ObjectTreeBuilder::FileKind::Scene);
    // The total is known before the first step and counts only the levels that will be built, L0
    // to L63, so the levels below the limit do not enter it.
    EXPECT_EQ(builder.Total(), size_t(dv::ObjectTreeBuilder::MaxDepth));
    while (!builder.Step(1000)) {
    }
    // Finish comes after Step has returned true, when there is nothing left to build.
    builder.Finish();
    // 29,936 levels lie below the limit, yet only the place where it is first crossed is reported.
    ASSERT_EQ(report.Problems().size(), 1u);
    EXPECT_EQ(report.Problems()[0].line, dv::ObjectTreeBuilder::MaxDepth + 2);
    EXPECT_NE(report.Problems()[0].message.find("nested deeper than 64"), std::string::npos);
    scene.Activate();
    EXPECT_NE(scene.Find("L63"), nullptr);
    EXPECT_EQ(scene.Find("L64"), nullptr);
}

} // namespace
