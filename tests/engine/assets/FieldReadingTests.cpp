// Reading reflected fields from data: every field kind in its written form, and bad values that
// are reported on their line while the field keeps its default.
#include "engine/assets/DataDocument.h"
#include "engine/assets/LoadReport.h"
#include "engine/core/Scene.h"
#include "engine/scene/ObjectTreeBuilder.h"
#include "tests/engine/assets/TestComponents.h"
#include "tests/engine/platform/LogCapture.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using dvtest::Mood;
using dvtest::TestKinds;

/// Builds a one-object scene whose TestKinds component holds `fields` (on line 4).
struct Built {
    // Owns the built objects. `kinds` points into it, so that pointer is good for as long as this
    // Built lives.
    std::unique_ptr<dv::Scene> scene = std::make_unique<dv::Scene>("inline", false);
    // Collects the problems and asset paths met while parsing and building; the tests read it
    // afterwards.
    dv::LoadReport report;
    // Stays null when no root object was built, so tests check it before use.
    TestKinds* kinds = nullptr;

    explicit Built(const std::string& fields) {
        dv::DataDocument document;
        document.Parse("<scene>\n<object name=\"o\">\n<component type=\"TestKinds\">\n" + fields +
                           "\n</component>\n</object>\n</scene>\n",
                       "inline.xml", report);
        dv::ObjectTreeBuilder builder(document, *scene, report, dv::ObjectTreeBuilder::FileKind::Scene);
        // Asks for all the steps in one call, where a loader could spread them out; Finish comes
        // after the last of them.
        builder.Step(builder.Total());
        builder.Finish();
        if (!scene->Roots().empty()) kinds = scene->Roots()[0]->GetGameObject().GetComponent<TestKinds>();
    }
};

TEST(FieldReading, EveryKindReadsFromItsWrittenForm) {
    struct Case {
        const char* xml;
        // Looks at just the field its XML sets; the loop below runs it on the finished component.
        std::function<void(const TestKinds&)> check;
    };
    const Case cases[] = {
        {"<flag>true</flag>", [](const TestKinds& k) { EXPECT_TRUE(k.flag); }},
        {"<flag>1</flag>", [](const TestKinds& k) { EXPECT_TRUE(k.flag); }},
        {"<count>-42</count>", [](const TestKinds& k) { EXPECT_EQ(k.count, -42); }},
        {"<count> +7 </count>", [](const TestKinds& k) { EXPECT_EQ(k.count, 7); }},
        {"<small>255</small>", [](const TestKinds& k) { EXPECT_EQ(k.small, 255); }},
        {"<speed>2.5</speed>", [](const TestKinds& k) { EXPECT_FLOAT_EQ(k.speed, 2.5f); }},
        {"<precise>1e-9</precise>", [](const TestKinds& k) { EXPECT_DOUBLE_EQ(k.precise, 1e-9); }},
        {"<caption>  Pick up &amp; go </caption>",
         [](const TestKinds& k) { EXPECT_EQ(k.caption, "  Pick up & go "); }},
        {"<mood>Angry</mood>", [](const TestKinds& k) { EXPECT_EQ(k.mood, Mood::Angry); }},
        {"<size>1 2</size>", [](const TestKinds& k) { EXPECT_EQ(k.size, dv::Vector2(1, 2)); }},
        {"<offset>1, 2, -3</offset>", [](const TestKinds& k) { EXPECT_EQ(k.offset, dv::Vector3(1, 2, -3)); }},
        {"<weights>1 2 3 4</weights>",
         [](const TestKinds& k) { EXPECT_EQ(k.weights, dv::Vector4(1, 2, 3, 4)); }},
        {"<facing>0 90 0</facing>",
         [](const TestKinds& k) {
             // Compared with a tolerance, since the angles pass through sines and cosines. The
             // next check fixes the direction of the turn: 90 degrees about y takes forward,
             // (0,0,1), to +x.
             EXPECT_TRUE(dv::Quaternion::Approximately(k.facing, dv::Quaternion::Euler(0, 90, 0)));
             EXPECT_NEAR((k.facing * dv::Vector3::forward()).x, 1.0f, 1e-5f);
         }},
        {"<tint>#FF000080</tint>", [](const TestKinds& k) { EXPECT_EQ(k.tint.ToHtmlRGBA(), "#FF000080"); }},
        {"<tint>0.5 0.25 1</tint>",
         [](const TestKinds& k) { EXPECT_EQ(k.tint, dv::Color(0.5f, 0.25f, 1, 1)); }},
        {"<falloff><key time=\"1\" value=\"0\"/><key time=\"0\" value=\"2\" outTangent=\"inf\"/></falloff>",
         [](const TestKinds& k) {
             // An ASSERT leaves this lambda when the count is wrong, so the key access below stays
             // within the array.
             ASSERT_EQ(k.falloff.Length(), 2);
             EXPECT_EQ(k.falloff.keys[0].time, 0.0f);         // sorted by time
             EXPECT_FLOAT_EQ(k.falloff.Evaluate(0.5f), 2.0f); // the infinite tangent holds the value
         }},
        {"<levels><item>1</item><item>5</item></levels>",
         [](const TestKinds& k) {
             // The outer parentheses are needed: the preprocessor would otherwise split the macro
             // arguments at the comma inside the braces.
             EXPECT_EQ(k.levels, (std::vector<int>{1, 5}));
         }},
        {"<points><item>1 0 2</item></points>",
         [](const TestKinds& k) {
             EXPECT_EQ(k.points, (std::vector<dv::Vector3>{{1, 0, 2}}));
         }},
        {"<moods><item>Angry</item><item>Calm</item></moods>",
         [](const TestKinds& k) {
             EXPECT_EQ(k.moods, (std::vector<Mood>{Mood::Angry, Mood::Calm}));
         }},
        {"<switches><item>true</item><item>false</item></switches>",
         [](const TestKinds& k) {
             EXPECT_EQ(k.switches, (std::vector<bool>{true, false}));
         }},
        {"<levels/>", [](const TestKinds& k) { EXPECT_TRUE(k.levels.empty()); }},
        {"<icon>UI/Icons/bangage</icon><spawn>Items/bangage</spawn>",
         [](const TestKinds& k) {
             EXPECT_EQ(k.icon.Path(), "UI/Icons/bangage");
             EXPECT_EQ(k.spawn.Path(), "Items/bangage");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xml);
        // A new scene and component for each row, so no value carries over from the row before.
        Built built(c.xml);
        EXPECT_TRUE(built.report.Ok()) << built.report.ToString();
        // Stops here if the component was not built, since the check dereferences it.
        ASSERT_NE(built.kinds, nullptr);
        c.check(*built.kinds);
    }
}

TEST(FieldReading, AssetPathsAreRememberedWithTheirLineForTheValidator) {
    Built built("<speed>1</speed>\n<icon>UI/Icons/bangage</icon>");
    // The speed field adds no entry: only the icon names an asset.
    ASSERT_EQ(built.report.Assets().size(), 1u);
    const dv::AssetUse& use = built.report.Assets()[0];
    EXPECT_EQ(use.kind, dv::AssetKind::Texture);
    EXPECT_EQ(use.path, "UI/Icons/bangage");
    EXPECT_EQ(use.line, 5);
}

TEST(FieldReading, BadValuesAreReportedOnTheirLineWithTheFieldAndKeepTheDefault) {
    struct Case {
        const char* xml;
        const char* problem;
    };
    // Each row holds a single mistake on one line. The second text is a fragment of the message;
    // some include the component and field name to check that part too.
    const Case cases[] = {
        {"<count>3.5</count>", "TestKinds.count: '3.5' is not a whole number"},
        {"<count>99999999999</count>", "out of range"},
        {"<small>256</small>", "out of range"},
        {"<small>-1</small>", "out of range"},
        {"<flag>yes</flag>", "'yes' is not true or false"},
        {"<speed>nan</speed>", "'nan' is not a number"},
        {"<speed></speed>", "'' is not a number"},
        {"<offset>1 2</offset>", "'1 2' is not 3 numbers"},
        {"<offset>1 2 x</offset>", "is not 3 numbers"},
        {"<tint>#12345</tint>", "is not a colour"},
        {"<tint>1 1</tint>", "is not 4 or 3 numbers"},
        {"<mood>Sleepy</mood>", "'Sleepy' is not one of: Calm, Angry"},
        {"<levels>1 2 3</levels>", "a list is written as <item> elements"},
        {"<levels><entry>1</entry></levels>", "<entry> in a list"},
        {"<falloff><key time=\"0\"/></falloff>", "a key needs time and value"},
        {"<falloff><key time=\"0\" value=\"1\" slope=\"2\"/></falloff>", "unknown key attribute 'slope'"},
        {"<icon>../Icons/x</icon>", "texture path '../Icons/x' refused"},
        {"<caption><b>x</b></caption>", "expected text"},
        {"<spede>2</spede>", "'o' TestKinds: unknown field 'spede'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xml);
        LogCapture log; // problems are logged as errors too; keep the test output quiet
        Built built(c.xml);
        // One mistake must give one report, without further errors following from it.
        ASSERT_EQ(built.report.Problems().size(), 1u) << built.report.ToString();
        const dv::LoadProblem& p = built.report.Problems()[0];
        EXPECT_EQ(p.file, "inline.xml");
        EXPECT_EQ(p.line, 4);
        EXPECT_NE(p.message.find(c.problem), std::string::npos) << p.message;
        // The log entry starts with file and line, and the mistake appears there once.
        EXPECT_EQ(log.Count(dv::LogLevel::Error, "inline.xml:4:"), 1);
        // A bad field does not cost the object its component, which is still built with the other
        // values.
        ASSERT_NE(built.kinds, nullptr);
        // A newly made component supplies the expected defaults, so the test need not repeat their
        // numbers. The same four fields are compared for each row, whichever field was written
        // badly.
        const TestKinds defaults;
        EXPECT_EQ(built.kinds->count, defaults.count);
        EXPECT_EQ(built.kinds->speed, defaults.speed);
        EXPECT_EQ(built.kinds->offset, defaults.offset);
        EXPECT_TRUE(built.kinds->icon.Empty());
    }
}

TEST(FieldReading, AFieldGivenTwiceIsReportedAndTheFirstValueKept) {
    LogCapture log;
    Built built("<speed>1</speed>\n<speed>2</speed>");
    ASSERT_EQ(built.report.Problems().size(), 1u);
    EXPECT_EQ(built.report.Problems()[0].line, 5);
    EXPECT_NE(built.report.Problems()[0].message.find("given twice"), std::string::npos);
    EXPECT_FLOAT_EQ(built.kinds->speed, 1.0f);
}

} // namespace
