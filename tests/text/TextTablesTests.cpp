// The six text tables read from their files: each table's key rule, the item and notepad layouts,
// the quick-save names, reloading on a language change, and what a broken or missing file leaves.
#include "core/GameSettings.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "tests/engine/platform/LogCapture.h"
#include "tests/text/TextTestSupport.h"
#include "text/HelpText.h"
#include "text/ItemsText.h"
#include "text/LocalizationField.h"
#include "text/LocalizationSavesNames.h"
#include "text/NamesText.h"
#include "text/NotepadText.h"
#include "text/UIText.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace Duskvane;

// SetUp writes all six tables in English and German, and a test then adds the text components it
// needs, which read their tables as they wake. A test that wants other content must therefore
// write it before calling Add. Lookups, language changes and logged errors are checked on the
// components themselves, with the current language kept in the preferences that the fixture's
// assets replace.
class TextTables : public ::testing::Test {
protected:
    void SetUp() override {
        // The values begin with the alias, so a result such as "De you" shows which language's
        // file was read.
        for (const char* alias : {"En", "De"}) {
            const std::string lang = alias;
            // A language's own name is the same in both files, so it reads "Deutsch" whichever
            // language is current.
            assets.WriteTable("Localization/UI" + lang, "  <playerName value=\"" + lang +
                                                            " you\"/>\n  <languageDe value=\"Deutsch\"/>\n");
            assets.WriteTable("Localization/Names" + lang,
                              "  <npc_people_Trader value=\"" + lang + " trader\"/>\n");
            assets.WriteTable("Localization/Help" + lang, "  <Help12 value=\"" + lang + " plant\"/>\n");
            assets.WriteTable("Localization/Saves" + lang, "  <quicksave value=\"" + lang +
                                                               " quick\"/>\n  <AfterPlanting value=\"" +
                                                               lang + " after\"/>\n");
            assets.WriteTable("Localization/Notepad" + lang,
                              "  <phase12 head=\"" + lang + " head\" content=\"body\"/>\n");
            // Item entries sit one level deeper than those of the other tables, inside a group
            // element, and the name, the description and the icon of one item are separate
            // entries.
            assets.WriteTable("Localization/Items" + lang,
                              "  <inv>\n    <nouse_sprouts_for_healer_name value=\"" + lang +
                                  " herb\"/>\n    <nouse_sprouts_for_healer_desc value=\"grey\"/>\n"
                                  "    <nouse_sprouts_for_healer_icon value=\"x.png\"/>\n  </inv>\n");
        }
    }

    // Puts the component on a new active object, so it has woken and loaded its table by the time
    // the pointer is returned.
    template <class T> T* Add() { return engine.ActiveScene().CreateGameObject("Texts")->AddComponent<T>(); }

    // Declared before the engine and so destroyed after it: the folder and the preferences outlast
    // the components that use them.
    DuskvaneTest::TextAssets assets;
    dv::Engine engine;
};

// Runs the same three lookups on four tables: the key as written, the key in another case and an
// unknown key. What a miss returns also differs: a marker for interface texts and character names,
// an empty string for help and save names.
TEST_F(TextTables, KeysMatchExactlyInTheInterfaceTableAndIgnoreCaseInTheOthers) {
    auto* ui = Add<UIText>();
    auto* names = Add<NamesText>();
    auto* help = Add<HelpText>();
    auto* saves = Add<LocalizationSavesNames>();
    struct Case {
        const char* table;
        // The four components are of different types, so each lookup is wrapped in a function to
        // let one loop serve them all.
        std::function<std::string(std::string_view)> get;
        const char* asWritten;
        const char* otherCase;
        std::string found;
        std::string missing;
    };
    const Case cases[] = {
        {"UIText", [&](auto k) { return ui->GetTextFromDict(k); }, "playerName", "PlayerName", "En you",
         "MISSING_UI_TEXT"},
        {"NamesText", [&](auto k) { return names->GetTextFromDict(k); }, "npc_people_Trader",
         "NPC_PEOPLE_TRADER", "En trader", "MISSING_CHARACTER_NAME"},
        {"HelpText", [&](auto k) { return help->GetTextFromDict(k); }, "Help12", "help12", "En plant", ""},
        {"LocalizationSavesNames", [&](auto k) { return saves->GetTextFromDict(k); }, "AfterPlanting",
         "afterplanting", "En after", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        EXPECT_EQ(c.get(c.asWritten), c.found);
        // Turning one side into a std::string makes this compare the characters; two plain
        // pointers would compare addresses.
        EXPECT_EQ(c.get(c.otherCase), c.table == std::string("UIText") ? c.missing : c.found);
        EXPECT_EQ(c.get("noSuchKey"), c.missing);
    }
}

// The suffix is cut from the key and decides the map, so "nouse_sprouts_for_healer_name" is found
// as "nouse_sprouts_for_healer" among the names.
TEST_F(TextTables, AnItemEntryIsFiledByItsSuffixAndOtherSuffixesAreIgnored) {
    auto* items = Add<ItemsText>();
    EXPECT_EQ(items->GetItemName("nouse_sprouts_for_healer"), "En herb");
    EXPECT_EQ(items->GetItemDescription("nouse_sprouts_for_healer"), "grey");
    // A size of 1 shows that the third entry was not stored under some other key either.
    EXPECT_EQ(items->ItemsName.size(), 1u); // the "icon" entry went nowhere
    EXPECT_EQ(items->ItemsDescription.size(), 1u);
    EXPECT_EQ(items->GetItemName("weapon_pipe"), "MISSING_ITEM_NAME");
    EXPECT_EQ(items->GetItemDescription("weapon_pipe"), "MISSING_ITEM_DESC");
}

// The element "phase12" is found under the number 12. Its head is wrapped in a colour tag and set
// apart from the content by an empty line; a phase without an entry gives an empty string, not a
// marker.
TEST_F(TextTables, ANotepadElementNamedByFiveLettersAndANumberIsThatPhasesEntry) {
    auto* notepad = Add<NotepadText>();
    EXPECT_EQ(notepad->GetTextForPhase(12), "<color=#851600>En head</color>\n\nbody");
    EXPECT_EQ(notepad->GetTextForPhase(11), "");
}

// The table holds no "quicksave3": the text of "quicksave" is used with the number from the key
// behind it. "quicksave10" checks that more than one digit is taken, and "autosave" that an
// unknown key gives nothing.
TEST_F(TextTables, QuickSavesReadTheQuickSaveTextAndTheirNumber) {
    auto* saves = Add<LocalizationSavesNames>();
    const std::pair<const char*, const char*> cases[] = {
        {"quicksave", "En quick"},
        {"quicksave3", "En quick 3"},
        {"quicksave10", "En quick 10"},
        {"afterPlanting", "En after"},
        {"autosave", ""},
    };
    for (auto [key, expected] : cases)
        EXPECT_EQ(saves->GetTextFromDict(key), expected) << key;
}

// All the components are added while English is current, so whatever German text appears later
// must come from a reload.
TEST_F(TextTables, ALanguageChangeReloadsOnlyWhenDifferentAndRefreshesTheLabels) {
    auto* ui = Add<UIText>();
    Add<LocalizationSavesNames>();
    auto* notepad = Add<NotepadText>();
    auto* items = Add<ItemsText>();
    dv::GameObject* labelObject = engine.ActiveScene().CreateGameObject("Label");
    auto* label = labelObject->AddComponent<dv::Text>();
    auto* field = labelObject->AddComponent<LocalizationField>();
    // The interface table is already loaded here, so setting the key fills the label at once,
    // without a frame.
    field->SetCustomKey("playerName");
    EXPECT_EQ(label->text, "En you");

    // The counters start after the components have loaded, so they count what the language changes
    // cause and not the first load.
    int refreshes = 0, notepadReloads = 0;
    ui->EventUpdateByNewLanguage.Add([&] { ++refreshes; });
    notepad->EventChangedLanguage.Add([&] { ++notepadReloads; });
    // English is already the stored language, so choosing it again must raise neither event.
    GameSettings::SetCurrentLanguage(Language::English);
    EXPECT_EQ(refreshes, 0);
    EXPECT_EQ(notepadReloads, 0);

    // No frame is stepped after this call, so the tables, the events and the label must all be
    // done before it returns.
    GameSettings::SetCurrentLanguage(Language::German);
    EXPECT_EQ(refreshes, 1);
    EXPECT_EQ(notepadReloads, 1);
    EXPECT_EQ(label->text, "De you");
    EXPECT_EQ(items->GetItemName("nouse_sprouts_for_healer"), "De herb");
    EXPECT_EQ(notepad->GetTextForPhase(12), NotepadText::GetRichString("De head", "body"));
    EXPECT_EQ(ui->GetLanguageName(Language::German), "Deutsch");
}

// The order is the point here: the label's component wakes with neither a key nor an interface
// table to ask, and the table arrives later. The key is written straight to the field, not through
// SetCustomKey, so the text has to come from the first frame.
TEST_F(TextTables, ALabelWokenBeforeTheInterfaceTableFillsOnceTheSceneHasStarted) {
    dv::GameObject* labelObject = engine.ActiveScene().CreateGameObject("Label");
    auto* label = labelObject->AddComponent<dv::Text>();
    labelObject->AddComponent<LocalizationField>()->key = "playerName";
    Add<UIText>();
    engine.Step(1.0 / 60);
    EXPECT_EQ(label->text, "En you");
}

// A bad entry costs itself and not the entries before it. In both cases "a" was read first and
// must keep its value "1".
TEST_F(TextTables, BadTableFilesAreReportedWithFileAndLineAndKeepWhatCameBefore) {
    struct Case {
        const char* what;
        const char* body;
        const char* problem;
        int line;
    };
    const Case cases[] = {
        {"repeated key", "  <a value=\"1\"/>\n  <a value=\"2\"/>\n", "the key \"a\" is repeated", 4},
        {"no value", "  <a value=\"1\"/>\n  <b text=\"2\"/>\n", "no \"value\" attribute", 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Replaces the file from SetUp; the component added below is the one that reads it.
        assets.WriteTable("Localization/UIEn", c.body);
        LogCapture log;
        auto* ui = Add<UIText>();
        // Place and problem must stand in the same message, and exactly one such message is
        // allowed.
        EXPECT_EQ(
            log.Count(dv::LogLevel::Error, "Localization/UIEn.xml:" + std::to_string(c.line), c.problem), 1);
        // For the repeated key this also shows that the first value wins over the later "2".
        EXPECT_EQ(ui->GetTextFromDict("a"), "1");
        EXPECT_EQ(ui->GetTextFromDict("b"), "MISSING_UI_TEXT");
    }
}

// A file that is absent and one that cannot be parsed end alike: one error naming the file, and
// lookups that return the marker.
TEST_F(TextTables, AMissingOrMalformedFileLeavesTheMarkersAndSaysWhichFile) {
    const std::pair<const char*, const char*> cases[] = {
        {"missing", nullptr},
        {"not XML", "<section><playerName value=\"x\"></section>"},
    };
    for (auto [what, text] : cases) {
        SCOPED_TRACE(what);
        // Takes away the file left by SetUp or by the case before. Removing a file that does not
        // exist is no error, so this works in each round.
        std::filesystem::remove(assets.dir / "assets/Localization/UIEn.xml");
        // A null text leaves the file removed, which is the "missing" case.
        if (text) assets.Write("Localization/UIEn", text);
        LogCapture log;
        auto* ui = Add<UIText>();
        EXPECT_EQ(log.Count(dv::LogLevel::Error, "Localization/UIEn.xml"), 1);
        EXPECT_EQ(ui->GetTextFromDict("playerName"), "MISSING_UI_TEXT");
    }
}

TEST_F(TextTables, ANotepadEntryWithoutAPhaseNumberStopsTheLoad) {
    assets.WriteTable("Localization/NotepadEn",
                      "  <phase1 head=\"a\" content=\"b\"/>\n  <phaseX head=\"a\" content=\"b\"/>\n");
    LogCapture log;
    auto* notepad = Add<NotepadText>();
    EXPECT_EQ(log.Count(dv::LogLevel::Error, "NotepadEn.xml:4", "phase number"), 1);
    EXPECT_NE(notepad->GetTextForPhase(1), "");
}

// The alias is the ending used in the names of folders and files, such as "DialogsEn". Belarusian
// is a value of the enumeration without an alias, so asking for one throws instead of leading to a
// file that does not exist.
TEST(LanguageAliases, EveryOfferedLanguageHasItsAliasAndOthersAreRefused) {
    EXPECT_EQ(UIText::GetLanguageAlias(Language::English), "En");
    EXPECT_EQ(UIText::GetLanguageAlias(Language::German), "De");
    EXPECT_EQ(UIText::GetLanguageAlias(Language::Russian), "Ru");
    EXPECT_EQ(UIText::GetLanguageAlias(Language::Ukrainian), "Ua");
    EXPECT_THROW(UIText::GetLanguageAlias(Language::Belarusian), std::invalid_argument);
}

} // namespace
