// The translators' export of a dialog file: phases numbered from 0, each phrase followed by its
// answers, one text a line; and the component that copies the soldier's dialog to the clipboard.
#include "engine/assets/DataDocument.h"
#include "engine/assets/LoadReport.h"
#include "engine/core/Engine.h"
#include "engine/platform/Device.h"
#include "text/OnlyTextFromLocalization.h"

#include <gtest/gtest.h>

namespace {

using Duskvane::OnlyTextFromLocalization;

TEST(DialogTextExport, ListsEachPhaseThenItsPhrasesAndTheirAnswers) {
    dv::LoadReport report;
    dv::DataDocument doc;
    ASSERT_TRUE(doc.Parse(R"(<section>
  <a><p id="1.1" text="Hello."><x text="Hi." link="2"/><x text="Bye." link="3"/></p><p id="2" text="Well."/></a>
  <b><p id="1.1" text="Again?"/></b>
</section>)",
                          "DialogsEn/x.xml", report));
    EXPECT_EQ(OnlyTextFromLocalization::DialogText(doc.Root()),
              "PHASE 0\nHello.\nHi.\nBye.\nWell.\nPHASE 1\nAgain?\n");
    const std::string_view names[] = {"id", "missing"};
    dv::DataDocument flat;
    ASSERT_TRUE(flat.Parse(R"(<section><e id="a"/><e id="b"/></section>)", "x.xml", report));
    EXPECT_EQ(OnlyTextFromLocalization::AttributesText(flat.Root(), names), "a\n\nb\n\n");
}

TEST(DialogTextExport, TheComponentCopiesTheSoldiersDialogWhenFirstEnabled) {
    dv::Engine engine;
    dv::Device::SetClipboardText("");
    engine.ActiveScene().CreateGameObject("Export")->AddComponent<OnlyTextFromLocalization>();
    const std::string text = dv::Device::GetClipboardText();
    EXPECT_TRUE(text.starts_with("PHASE 0\n")) << text;
    EXPECT_NE(text.find("PHASE 2\n"), std::string::npos);
}

} // namespace
