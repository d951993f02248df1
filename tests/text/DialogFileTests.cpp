// Reading dialog files: phases and phrases in file order, "act" absent as plain text, the first
// phrase of an id wins, and broken or missing files end in an empty talk with the fault logged.
#include "engine/assets/LoadReport.h"
#include "tests/engine/platform/LogCapture.h"
#include "tests/text/TextTestSupport.h"
#include "text/DialogFile.h"
#include "text/DialogSchema.h"

#include <gtest/gtest.h>

namespace {

using namespace Duskvane;
using Action = DialogTypes::PhraseAction;

// Each test loads a DialogSchema by character name from a content folder of its own and reads the
// phases back. The fixture sets the language to English, so the name "npc" leads to DialogsEn/npc,
// the path the tests write. The fault cases also capture the log, because a load reports its
// problems there and not through a return value.
class DialogFiles : public ::testing::Test {
protected:
    DuskvaneTest::TextAssets assets;
};

TEST_F(DialogFiles, PhasesAndPhrasesKeepTheirOrderAndTheirActions) {
    assets.Write("DialogsEn/npc", R"(<section>
  <zero><p id="1.1" text="Hi."><a text="Go on." link="x"/><a text="Stop." link="y"/></p>
        <p id="x" text="Four." act="4"/><p id="x" text="Shadowed."/><p id="y" text="" act="5"/></zero>
  <one><p id="1.1" text="Later."/></one>
</section>)");
    DialogSchema schema;
    schema.Load("npc");
    ASSERT_EQ(schema.PhaseCount(), 2);
    const auto first = schema.GetDialogPhrase(0, "1.1");
    EXPECT_EQ(first.NPCPhrase, "Hi.");
    // The phrase has no "act" at all, and that alone must not count as a fault.
    EXPECT_EQ(first.Action, Action::Text);
    ASSERT_EQ(first.PlayerAnswers.size(), 2u);
    EXPECT_EQ(first.PlayerAnswers[1].Title, "Stop.");
    EXPECT_EQ(first.PlayerAnswers[1].Link, "y");
    EXPECT_EQ(schema.GetDialogPhrase(0, "x").NPCPhrase, "Four."); // the first of a repeated id
    EXPECT_EQ(schema.GetDialogPhrase(0, "x").Action, Action::GetMoney);
    // An empty text is allowed as long as the attribute is present; leaving it out is one of the
    // faults tested below.
    EXPECT_EQ(schema.GetDialogPhrase(0, "y").Action, Action::Exit);
    EXPECT_EQ(schema.GetDialogPhrase(1, "1.1").NPCPhrase, "Later.");
    // An unknown id in a real phase, a phase one past the last of two, and a negative phase all
    // give an empty phrase instead of failing.
    for (auto [phase, id] : {std::pair{0, "1.2"}, {2, "1.1"}, {-1, "1.1"}}) {
        const auto missing = schema.GetDialogPhrase(phase, id);
        EXPECT_TRUE(missing.ID.empty() && missing.NPCPhrase.empty() && missing.PlayerAnswers.empty());
    }
}

TEST_F(DialogFiles, ACharacterWithoutAFileHasNoPhases) {
    DialogSchema schema;
    schema.Load("nobody");
    EXPECT_FALSE(schema.HasFile());
    EXPECT_EQ(schema.PhaseCount(), 0);
}

TEST_F(DialogFiles, FaultsAreLoggedByLineAndLeaveWhatCouldBeRead) {
    struct Case {
        const char* what;
        const char* text;
        const char* logged;
        // -1 stands for a file that yields no phase at all, which differs from a phase with 0
        // phrases.
        int phrases; ///< in phase 0 afterwards
    };
    const Case cases[] = {
        {"not XML", "<section><p id=\"1.1\" text=\"a\"></section>", "DialogsEn/npc.xml:1", -1},
        {"a word for act",
         "<section>\n<z>\n<p id=\"1.1\" text=\"a\"/>\n<p id=\"2\" text=\"b\" "
         "act=\"give\"/>\n</z>\n</section>",
         "DialogsEn/npc.xml:4: phrase '2': \"act\" must be a number", 1},
        {"no text", "<section>\n<z>\n<p id=\"1.1\"/>\n</z>\n</section>",
         "DialogsEn/npc.xml:3: a phrase needs \"id\" and \"text\"", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Writing replaces the whole file, so no case sees the text of the one before.
        assets.Write("DialogsEn/npc", c.text);
        // The capture must exist before the load, since the errors are logged during it.
        LogCapture log;
        DialogSchema schema;
        schema.Load("npc");
        EXPECT_EQ(log.Count(dv::LogLevel::Error, c.logged), 1);
        EXPECT_TRUE(schema.HasFile()); // a broken file still talks, showing what is missing
        // With no phases, at(0) would throw, so this case checks the count instead.
        if (c.phrases < 0)
            EXPECT_EQ(schema.PhaseCount(), 0);
        else
            EXPECT_EQ(int(schema.phases->at(0).Phrases.size()), c.phrases);
    }
}

} // namespace
