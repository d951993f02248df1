// The content check of dialogs and text tables: a sound set passes, and each kind of damage is
// reported with the file and line where it is.
#include "engine/assets/LoadReport.h"
#include "tests/engine/platform/LogCapture.h"
#include "tests/text/TextTestSupport.h"
#include "text/TextValidator.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

using namespace Duskvane;

constexpr const char* sound = R"(<section>
  <phase>
    <p id="1.1" text="Hello.">
      <a text="Anything for me?" link="gift"/>
      <a text="Bye." link="bye"/>
    </p>
    <p id="gift" text="bangage" act="1"><a text="Thanks." link="bye"/></p>
    <p id="bye" text="" act="5"/>
  </phase>
</section>)";

// SetUp builds a content folder without faults, Damage rewrites the German dialog from the sound
// text, and Problems runs the check and returns its report as one string. An empty string means
// that nothing was found.
class DialogCheck : public ::testing::Test {
protected:
    void SetUp() override {
        // The real dialog screen is copied into the test's folder because the number of answers is
        // checked against its buttons, 6 of them in the case below.
        std::ifstream shipped(std::string(DUSKVANE_TEST_DATA) + "/../../assets/UI/DialogScreen.xml");
        std::stringstream screen;
        screen << shipped.rdbuf();
        assets.Write("UI/DialogScreen", screen.str());
        // Gives the phrase "gift" an item that exists; "bandage" and "pipe" get no template, and
        // the damage cases rely on that.
        assets.Write("Items/bangage", "<template><object/></template>");
        for (const char* alias : {"En", "De", "Ru", "Ua"})
            assets.Write(std::string("Dialogs") + alias + "/npc_test", sound);
    }
    // Starts a new report on each call, so problems from an earlier case cannot show up again. The
    // capture keeps the expected messages out of the test output.
    std::string Problems() {
        LogCapture quiet;
        dv::LoadReport report;
        TextValidator::CheckDialogs(report);
        return report.ToString();
    }
    /// The German file with `from` replaced by `to`.
    void Damage(const std::string& from, const std::string& to) {
        // Starts from the sound text each time, so damages do not add up from case to case.
        std::string text = sound;
        const size_t at = text.find(from);
        // A fragment that is not found would leave the dialog undamaged and the case without
        // meaning, so it fails here with the fragment named.
        ASSERT_NE(at, std::string::npos) << from;
        assets.Write("DialogsDe/npc_test", text.replace(at, from.size(), to));
    }

    DuskvaneTest::TextAssets assets;
};

TEST_F(DialogCheck, ASoundDialogInFourLanguagesPasses) {
    EXPECT_EQ(Problems(), "");
}

TEST_F(DialogCheck, EachDamageIsReportedWithItsFileAndLine) {
    struct Case {
        const char* what;
        const char* from;
        const char* to;
        const char* problem; ///< "file:line: message" or a part of it
    };
    // Each change breaks one rule and leaves the rest as sound as it can. Six answers in place of
    // one, beside the one that stays, make 7 for 6 buttons. Of "bangage,pipe" the second name
    // alone is unknown. In "another structure" the new link leads to an existing phrase, so the
    // difference from the English file is what gives it away. For broken XML the expected text
    // stops before the line number.
    const Case cases[] = {
        {"no first phrase", "id=\"1.1\"", "id=\"1.0\"",
         "DialogsDe/npc_test.xml:2: phase 0 has no phrase \"1.1\""},
        {"a link to nothing", "link=\"gift\"", "link=\"gfit\"",
         "DialogsDe/npc_test.xml:4: the answer links to 'gfit'"},
        {"a word for act", "act=\"1\"", "act=\"one\"",
         "DialogsDe/npc_test.xml:7: phrase 'gift': \"act\" must be a number"},
        {"an act out of range", "act=\"1\"", "act=\"11\"",
         "DialogsDe/npc_test.xml:7: phrase 'gift': \"act\" must be"},
        {"an unknown item", "text=\"bangage\"", "text=\"bandage\"",
         "DialogsDe/npc_test.xml:7: phrase 'gift': no item template \"Items/bandage\""},
        {"one unknown item of two", "text=\"bangage\" act=\"1\"", "text=\"bangage,pipe\" act=\"2\"",
         "DialogsDe/npc_test.xml:7: phrase 'gift': no item template \"Items/pipe\""},
        {"money that is no number", "text=\"bangage\" act=\"1\"", "text=\"lots\" act=\"3\"",
         "DialogsDe/npc_test.xml:7: phrase 'gift': 'lots' is not an amount of money"},
        {"an unknown script", "text=\"bangage\" act=\"1\"", "text=\"SpawnEverything\" act=\"7\"",
         "DialogsDe/npc_test.xml:7: phrase 'gift': 'SpawnEverything' is no script a dialog may start"},
        {"too many answers", "<a text=\"Bye.\" link=\"bye\"/>",
         R"(<a text="1" link="bye"/><a text="2" link="bye"/><a text="3" link="bye"/><a text="4" link="bye"/><a text="5" link="bye"/><a text="6" link="bye"/>)",
         "DialogsDe/npc_test.xml:3: phrase '1.1' has 7 answers; the dialog screen has 6 buttons"},
        {"a line with nowhere to go", "<a text=\"Thanks.\" link=\"bye\"/>", "",
         "DialogsDe/npc_test.xml:7: phrase 'gift' has no answers"},
        {"another structure", "<a text=\"Bye.\" link=\"bye\"/>", "<a text=\"Bye.\" link=\"gift\"/>",
         "DialogsDe/npc_test.xml:3: phrase '1.1' differs from DialogsEn/npc_test.xml:3"},
        {"broken XML", "</p>\n    <p id=\"gift\"", "\n    <p id=\"gift\"", "DialogsDe/npc_test.xml:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Damage(c.from, c.to);
        // Looks for a part of the report, as one damage may cause further messages, such as a
        // difference from the English file.
        EXPECT_NE(Problems().find(c.problem), std::string::npos) << Problems();
    }
}

TEST_F(DialogCheck, ADialogMissingInOneLanguageIsReported) {
    std::filesystem::remove(assets.dir / "assets/DialogsUa/npc_test.xml");
    EXPECT_NE(Problems().find("DialogsUa/npc_test.xml: missing"), std::string::npos) << Problems();
}

// Writes interface tables alone, so two kinds of fault are set up on purpose and the absent help
// table is a third. "onlyInGerman" must be reported for the other three languages, and
// "playerName", which no table has, as a text the game needs.
TEST(TableCheck, AKeyInOneLanguageOnlyAndAKeyTheGameNeedsAreReported) {
    DuskvaneTest::TextAssets assets;
    for (const char* alias : {"En", "De", "Ru", "Ua"}) {
        std::string body;
        // Taking the keys from the validator's own list keeps the tables complete, apart from the
        // one left out, when that list grows.
        for (std::string_view key : TextValidator::RequiredUiKeys())
            if (key != "playerName") body += "  <" + std::string(key) + " value=\"x\"/>\n";
        if (alias == std::string("De")) body += "  <onlyInGerman value=\"x\"/>\n";
        assets.WriteTable(std::string("Localization/UI") + alias, body);
    }
    LogCapture quiet;
    dv::LoadReport report;
    TextValidator::CheckTables(report);
    const std::string problems = report.ToString();
    for (const char* alias : {"En", "Ru", "Ua"})
        EXPECT_NE(problems.find(std::string("Localization/UI") + alias + ".xml: 'onlyInGerman' is missing"),
                  std::string::npos)
            << alias;
    EXPECT_NE(problems.find("the text 'playerName' is missing from Localization/UIDe.xml"), std::string::npos)
        << problems;
    EXPECT_NE(problems.find("Localization/HelpEn.xml: the text table is missing"), std::string::npos)
        << problems;
}

} // namespace
