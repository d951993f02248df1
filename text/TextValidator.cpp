/*
 * Checks the text tables and dialog files of the languages against each other and against the data
 * that refers to them, and writes what it finds to the caller's report. CheckTables gathers the
 * required keys as Use records and hands them to CheckTable, together with a maker and a key
 * reader for each table. CheckDialogs checks each dialog file alone with CheckDialogFile, then
 * compares it with the first language that loaded. Keys are compared as stored strings, so a table
 * that folds its keys needs its required keys folded beforehand.
 */
#include "text/TextValidator.h"

#include "core/StoryPhase.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/DataDocument.h"
#include "engine/assets/LoadReport.h"
#include "text/DialogFile.h"
#include "text/DialogScripts.h"
#include "text/HelpText.h"
#include "text/ItemsText.h"
#include "text/LocalizationSavesNames.h"
#include "text/NamesText.h"
#include "text/NotepadText.h"
#include "text/UIText.h"

#include <charconv>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Duskvane::TextValidator {

namespace {

// Compared letter for letter: CheckTables passes these to Required without folding, so the case
// here must match the element names in the interface table.
constexpr std::string_view uiKeys[] = {"actionPick",
                                       "actionSpeak",
                                       "actionSearch",
                                       "actionCollect",
                                       "actionCloseHatch",
                                       "addedExperience",
                                       "newLevel",
                                       "newLevelBonusFreeScores",
                                       "jumpToLevelDesc",
                                       "l1_vilage",
                                       "l2_forest",
                                       "l3_swamp",
                                       "l4_sawmill",
                                       "l5_cave",
                                       "notMatured",
                                       "notMaturedDays",
                                       "notMaturedHours",
                                       "fixPopupCost",
                                       "inventoryDrop",
                                       "inventoryLand",
                                       "inventoryDeactive",
                                       "inventoryInFirstSlot",
                                       "inventoryInSecondSlot",
                                       "inventoryEqiup",
                                       "inventoryUse",
                                       "inventoryOnBelt",
                                       "inventoryToBag",
                                       "inventoryCost",
                                       "inventoryLevelIcon",
                                       "inventoryDamage",
                                       "inventoryInterval",
                                       "inventoryAccuracy",
                                       "inventoryGuard",
                                       "inventoryLevelDesc",
                                       "inventoryLevelInappropriate",
                                       "inventoryHealth",
                                       "inventoryNoFreeSpace",
                                       "inventoryNoLand",
                                       "inventoryMaxPlantsWerePlanted",
                                       "tradingBuy",
                                       "tradingSell",
                                       "tradingNotMoney",
                                       "tradingNotSpace",
                                       "tradingImpossibleToSellUniversalReason",
                                       "tradingImpossibleToSellLowState",
                                       "tradingRemaningToBonus",
                                       "tradingGetMoneyForAds",
                                       "needInternet",
                                       "tradingAdsResult",
                                       "chestOpen",
                                       "chestRefill",
                                       "chestRefillTimeTo",
                                       "reducedHours",
                                       "languageEn",
                                       "languageDe",
                                       "languageRu",
                                       "languageUa",
                                       "playerName",
                                       "dialogsLeave",
                                       "dialogsGiveItems",
                                       "dialogsLostItems",
                                       "dialogsGiveMoney",
                                       "dialogsHealingNotNeed",
                                       "dialogsHealing",
                                       "dialogsNotEnoughMoneyForHealing",
                                       "endMovie0",
                                       "endMovie1",
                                       "endMovie2",
                                       "endMovie3",
                                       "failContinueAfter",
                                       "failRespawnMain",
                                       "playerStatsLevel",
                                       "playerStatsFreeScores",
                                       "graphicsLow",
                                       "graphicsMiddle",
                                       "graphicsHigh",
                                       "soundOn",
                                       "soundOff",
                                       "gamepadOn",
                                       "gamepadOff",
                                       "controlRotationType0",
                                       "controlRotationType1",
                                       "mainMenuHelp1Head",
                                       "mainMenuHelp2Head",
                                       "mainMenuHelp3Head",
                                       "mainMenuHelp4Head",
                                       "mainMenuHelp5Head",
                                       "mainMenuHelp6Head",
                                       "mainMenuHelp7Head",
                                       "mainMenuHelp1Body",
                                       "mainMenuHelp2Body",
                                       "mainMenuHelp3Body",
                                       "mainMenuHelp4Body",
                                       "mainMenuHelp5Body",
                                       "mainMenuHelp6Body",
                                       "mainMenuHelp7Body",
                                       "notificationReturnToGameTitle",
                                       "notificationReturnToGameDescription"};

// Folded by CheckTables before the comparison, so "boundaryMessage" is looked for as
// "boundarymessage". The numbering has gaps: help8 and help20 are not required.
constexpr std::string_view helpKeys[] = {"help1",  "help2",           "help3",  "help4",  "help5",  "help6",
                                         "help7",  "help9",           "help10", "help11", "help12", "help13",
                                         "help14", "help15",          "help16", "help17", "help18", "help19",
                                         "help21", "boundaryMessage", "dead1",  "dead2"};

constexpr std::string_view saveKeys[] = {"gateFalse",
                                         "saveGameApplicationQuit",
                                         "quicksave",
                                         "killForestMonsters",
                                         "plantingOnSwamp",
                                         "findingVilage",
                                         "afterPlanting",
                                         "findingTraderItems",
                                         "speakWithCommendantAfterKillMonsters",
                                         "giveKitMechanic",
                                         "speakFirstWithHiller",
                                         "giveSproutsForHealer",
                                         "fightOnEastVilage",
                                         "afterEastFight",
                                         "closingEnterToCave1",
                                         "closingEnterToCave2",
                                         "afterClosingEntersToCave",
                                         "killEnemiesInCave",
                                         "speakWithGroupInForestAfterCave",
                                         "fightWithSwampPeoplesInForest",
                                         "speakWithWoundedInForest",
                                         "shootingOnSwamp",
                                         "escortAgroToSwamp",
                                         "meetWithBoatLeader",
                                         "killLeader",
                                         "fightWithCommandant",
                                         "speakWithSwampLeaderAfterKillCommandant",
                                         "speakWithCommandantForProtectSwamp",
                                         "killEnemiesOnSawmill",
                                         "lastSpeakWithSwampLeader"};

/// Text of the first child element named `name` (a reflected field written in a template or scene).
void CollectFieldValues(const dv::DataNode& node, std::string_view componentType, std::string_view field,
                        std::vector<std::pair<std::string, int>>& out, const dv::DataDocument& doc) {
    // Walks the tree depth first and appends each match in document order, repeats included. The
    // node passed in is not tested itself, only what lies below it. A field with empty text is
    // skipped, so an unset key does not count as a use.
    for (dv::DataNode child = node.FirstChild(); child; child = child.NextSibling()) {
        if (child.Name() == "component" && child.Attribute("type") == componentType) {
            for (dv::DataNode f = child.FirstChild(); f; f = f.NextSibling())
                if (f.Name() == field && !f.Text().empty())
                    out.emplace_back(std::string(f.Text()), doc.LineOf(f));
        }
        CollectFieldValues(child, componentType, field, out, doc);
    }
}

struct Use {
    std::string key;
    std::string file;
    int line = 0;
};

/// Every value of `field` of components of `componentType` in the data files under `folder` ("" for all).
std::vector<Use> FieldUses(std::string_view folder, std::string_view componentType, std::string_view field) {
    std::vector<Use> uses;
    for (const std::string& file : dv::AssetDatabase::ListAllFiles()) {
        // The slash keeps the folder whole: "NPC" accepts "NPC/a.xml" but not "NPCs/a.xml".
        if (!file.ends_with(".xml") || (!folder.empty() && !file.starts_with(std::string(folder) + "/")))
            continue;
        const std::string path = file.substr(0, file.size() - 4);
        const auto text = dv::AssetDatabase::FindText(path);
        // A plain text search first, so files that never mention the component type are not
        // parsed. It can let through a file that has the word elsewhere; CollectFieldValues
        // decides by the type attribute.
        if (!text || text->find(componentType) == std::string::npos) continue;
        dv::LoadReport quiet;
        dv::DataDocument doc;
        if (!doc.Parse(*text, file, quiet)) continue; // the scene check reports broken files
        std::vector<std::pair<std::string, int>> values;
        CollectFieldValues(doc.Root(), componentType, field, values, doc);
        for (auto& [value, line] : values)
            uses.push_back({value, file, line});
    }
    return uses;
}

// One row of the table check. CheckTable calls make once per language, so no entries carry over
// from one language to the next, and keys must give the same spelling as the required uses, since
// the two are compared as plain strings.
struct TableCheck {
    std::function<std::unique_ptr<TextTable>()> make;
    /// The keys a loaded table holds, as its lookups see them.
    std::function<std::set<std::string>(const TextTable&)> keys;
    std::vector<Use> required;
};

std::set<std::string> PlainKeys(const TextTable& table) {
    std::set<std::string> keys;
    for (const auto& [key, value] : table.textForCurrentLanguage)
        keys.insert(key);
    return keys;
}

void CheckTable(const TableCheck& check, dv::LoadReport& report) {
    std::map<std::string_view, std::set<std::string>> keysByLanguage;
    std::string basePath;
    for (std::string_view alias : languages) {
        auto table = check.make();
        basePath = table->BasePath();
        // A file that exists but stopped on a fault still counts, with the keys read before the
        // fault. A language whose file is missing is left out, so LoadLanguage reports it once and
        // the loops below do not repeat that for each key.
        if (table->LoadLanguage(alias, report) || dv::AssetDatabase::FindText(basePath + std::string(alias)))
            keysByLanguage[alias] = check.keys(*table);
    }
    const auto file = [&](std::string_view alias) { return basePath + std::string(alias) + ".xml"; };
    // Every language holds what any language holds: a text written in one only is missing from the others.
    std::set<std::string> all;
    // The union over the loaded languages. With En holding a and b, and De holding a and c, it is
    // a, b, c: En is faulted for c and De for b.
    for (const auto& [alias, keys] : keysByLanguage)
        all.insert(keys.begin(), keys.end());
    for (const auto& [alias, keys] : keysByLanguage)
        for (const std::string& key : all)
            if (!keys.contains(key))
                report.Error(file(alias), 0, "'" + key + "' is missing (other languages have it)");
    for (const Use& use : check.required) {
        for (const auto& [alias, keys] : keysByLanguage) {
            // A key that some language has was already handled by the loop above. What remains is
            // in no loaded language and gives one fault per language: with two loaded tables, two
            // faults that name the same use.
            if (keys.contains(use.key) || all.contains(use.key)) continue; // reported above when partly there
            report.Error(use.file.empty() ? file(alias) : use.file, use.line,
                         "the text '" + use.key + "' is missing from " + file(alias));
        }
    }
}

// Turns a fixed key list into uses with no file or line. The fold flag has to agree with the
// table's FoldsKeys: a folding table stores "gatefalse", and an unfolded "gateFalse" would be
// reported as missing.
std::vector<Use> Required(std::span<const std::string_view> keys, bool fold) {
    std::vector<Use> uses;
    for (std::string_view key : keys)
        uses.push_back({fold ? FoldTextKey(key) : std::string(key), {}, 0});
    return uses;
}

/// The dialog screen's answer buttons, counted in its template.
int AnswerButtonCount(dv::LoadReport& report) {
    dv::DataDocument doc;
    // Zero also stands for a screen that did not load; CheckDialogFile then skips its limit on
    // answers, so one broken template does not fault each phrase.
    if (!doc.Load("UI/DialogScreen", report)) return 0;
    // Held in a std::function because the lambda calls itself by name. The search is depth first
    // and stops at the first element whose id is "answers"; an empty node means that the branch
    // has none.
    std::function<const dv::DataNode(const dv::DataNode&)> findAnswers = [&](const dv::DataNode& node) {
        for (dv::DataNode child = node.FirstChild(); child; child = child.NextSibling()) {
            if (child.Attribute("id") == std::optional<std::string_view>("answers")) return child;
            if (dv::DataNode found = findAnswers(child)) return found;
        }
        return dv::DataNode();
    };
    const dv::DataNode answers = findAnswers(doc.Root());
    int count = 0;
    // Counts Button components that are direct parts of the children of "answers"; deeper ones are
    // not seen. Without an "answers" element the loop starts from an empty node, the count stays 0
    // and the error below is reported.
    for (dv::DataNode child = answers ? answers.FirstChild() : dv::DataNode(); child;
         child = child.NextSibling())
        for (dv::DataNode part = child.FirstChild(); part; part = part.NextSibling())
            if (part.Name() == "component" &&
                part.Attribute("type") == std::optional<std::string_view>("Button"))
                ++count;
    if (count == 0)
        report.Error("UI/DialogScreen.xml", 0,
                     "the dialog screen has no answer buttons under id \"answers\"");
    return count;
}

// Trims spaces at both ends, so an id from a list written "a, b" is found. An id of nothing but
// spaces counts as not existing. IsValidPath is asked first, and the short circuit keeps a path it
// rejects from reaching FindText.
bool ItemExists(std::string_view id) {
    while (!id.empty() && id.front() == ' ')
        id.remove_prefix(1);
    while (!id.empty() && id.back() == ' ')
        id.remove_suffix(1);
    return !id.empty() && dv::AssetDatabase::IsValidPath("Items/" + std::string(id)) &&
           dv::AssetDatabase::FindText("Items/" + std::string(id)).has_value();
}

// For the actions checked here NPCPhrase holds data and not spoken words, and its format depends
// on the action: one item id, a comma-separated list of ids, an amount, or a script name.
void CheckPhrasePayload(const DialogTypes::DialogPhrase& phrase, const std::string& file,
                        dv::LoadReport& report) {
    using Action = DialogTypes::PhraseAction;
    const auto fault = [&](std::string message) {
        report.Error(file, phrase.line, "phrase '" + phrase.ID + "': " + message);
    };
    switch (phrase.Action) {
    case Action::GiveItem:
        if (!ItemExists(phrase.NPCPhrase)) fault("no item template \"Items/" + phrase.NPCPhrase + "\"");
        break;
    case Action::GetItem: {
        // Each pass checks the part before the next comma. "a, b" gives "a" and then " b", which
        // ItemExists trims. For the last part comma is npos, so substr returns the whole rest and
        // the loop ends. A trailing comma leaves an empty last id, which is reported.
        std::string_view rest = phrase.NPCPhrase;
        while (true) {
            const size_t comma = rest.find(',');
            const std::string_view id = rest.substr(0, comma);
            if (!ItemExists(id)) fault("no item template \"Items/" + std::string(id) + "\"");
            if (comma == std::string_view::npos) break;
            rest.remove_prefix(comma + 1);
        }
        break;
    }
    case Action::GiveMoney: {
        int amount = 0;
        const std::string& t = phrase.NPCPhrase;
        // std::from_chars accepts a minus but no plus, so a leading plus is stepped over: "+50" is
        // read from the 5. Parsing has to reach the end of the text, so "50 coins" is a fault.
        // Empty text is tested separately, because an empty range would also count as read to its
        // end.
        const char* begin = t.data() + (!t.empty() && t[0] == '+' ? 1 : 0);
        if (t.empty() || std::from_chars(begin, t.data() + t.size(), amount).ptr != t.data() + t.size())
            fault("'" + t + "' is not an amount of money");
        break;
    }
    case Action::LaunchScript:
        if (!DialogScripts::IsKnown(phrase.NPCPhrase))
            fault("'" + phrase.NPCPhrase + "' is no script a dialog may start");
        break;
    default:
        break;
    }
}

void CheckDialogFile(const DialogPhases& phases, const std::string& file, int buttons,
                     dv::LoadReport& report) {
    for (size_t p = 0; p < phases.size(); ++p) {
        const DialogTypes::DialogPhase& phase = phases[p];
        std::set<std::string, std::less<>> ids;
        // The ids are gathered before any answer is checked, so an answer may link to a phrase
        // further down. The set starts anew for each phase: the same id may occur in two phases,
        // and a link cannot lead into another phase.
        for (const auto& phrase : phase.Phrases)
            if (!ids.insert(phrase.ID).second)
                report.Error(file, phrase.line, "phrase id '" + phrase.ID + "' is repeated in its phase");
        if (!ids.contains(DialogFile::firstPhraseId))
            report.Error(file, phase.line,
                         "phase " + std::to_string(p) + " has no phrase \"1.1\" to start from");
        for (const auto& phrase : phase.Phrases) {
            CheckPhrasePayload(phrase, file, report);
            using Action = DialogTypes::PhraseAction;
            // These phrases show their answers next; the others end the talk or keep the buttons.
            const bool showsAnswers = phrase.Action == Action::Text || phrase.Action == Action::GetMoney ||
                                      phrase.Action == Action::CheckPhase ||
                                      phrase.Action == Action::GiveItem || phrase.Action == Action::GetItem ||
                                      phrase.Action == Action::GiveMoney;
            if (showsAnswers && phrase.PlayerAnswers.empty())
                report.Error(file, phrase.line,
                             "phrase '" + phrase.ID + "' has no answers: the talk could not go on");
            if (buttons > 0 && int(phrase.PlayerAnswers.size()) > buttons)
                report.Error(file, phrase.line,
                             "phrase '" + phrase.ID + "' has " + std::to_string(phrase.PlayerAnswers.size()) +
                                 " answers; the dialog screen has " + std::to_string(buttons) + " buttons");
            for (const auto& answer : phrase.PlayerAnswers)
                if (!ids.contains(answer.Link))
                    report.Error(file, answer.line,
                                 "the answer links to '" + answer.Link + "', which phase " +
                                     std::to_string(p) + " does not have");
        }
    }
}

/// The languages must agree on everything but the words.
void CompareStructure(const DialogPhases& reference, const std::string& referenceFile,
                      const DialogPhases& other, const std::string& file, dv::LoadReport& report) {
    // Phases are paired by position, so with different counts the pairs would not correspond; one
    // fault is reported and the comparison ends.
    if (other.size() != reference.size()) {
        report.Error(file, 0,
                     std::to_string(other.size()) + " phases where " + referenceFile + " has " +
                         std::to_string(reference.size()));
        return;
    }
    for (size_t p = 0; p < reference.size(); ++p) {
        const auto& a = reference[p].Phrases;
        const auto& b = other[p].Phrases;
        // A difference in phrase count skips just this phase; later phases can still be paired.
        if (a.size() != b.size()) {
            report.Error(file, other[p].line,
                         "phase " + std::to_string(p) + " has " + std::to_string(b.size()) +
                             " phrases where " + referenceFile + " has " + std::to_string(a.size()));
            continue;
        }
        for (size_t i = 0; i < a.size(); ++i) {
            const auto& x = a[i];
            const auto& y = b[i];
            const bool action = x.Action != DialogTypes::PhraseAction::Text;
            // For a Text phrase NPCPhrase is the words, which differ by language and are left out.
            // For other actions it is the payload and has to be equal: a GiveItem phrase with
            // another item id is a difference. The answer counts are compared here so that the
            // loop below can index both lists.
            bool same = x.ID == y.ID && x.Action == y.Action && (!action || x.NPCPhrase == y.NPCPhrase) &&
                        x.PlayerAnswers.size() == y.PlayerAnswers.size();
            for (size_t k = 0; same && k < x.PlayerAnswers.size(); ++k)
                same = x.PlayerAnswers[k].Link == y.PlayerAnswers[k].Link;
            if (!same)
                report.Error(file, y.line,
                             "phrase '" + y.ID + "' differs from " + referenceFile + ":" +
                                 std::to_string(x.line) + " in its id, action, payload or links");
        }
    }
}

} // namespace

std::span<const std::string_view> RequiredUiKeys() {
    return uiKeys;
}

void CheckTables(dv::LoadReport& report) {
    std::vector<Use> ui = Required(uiKeys, false);
    for (Use& use : FieldUses("", "LocalizationField", "key"))
        ui.push_back(std::move(use));
    std::vector<Use> names;
    // Folded by hand because the names table is compared by folded keys, while the field holds the
    // name as written in the template.
    for (Use& use : FieldUses("NPC", "PeopleController", "NPCName"))
        names.push_back({FoldTextKey(use.key), use.file, use.line});
    for (Use& use : FieldUses("NonCombatants", "NonCombatantController", "dialogNameKey"))
        names.push_back({FoldTextKey(use.key), use.file, use.line});
    std::vector<Use> items;
    for (const std::string& path : dv::AssetDatabase::List("Items", dv::AssetKind::Template)) {
        const std::string id = path.substr(path.find('/') + 1);
        // Each item needs two texts, so its id is required twice, with a different suffix behind a
        // separator character. A missing description is thus reported apart from a missing name.
        items.push_back({id + "\x1fname", {}, 0});
        // The literal is split because a hex escape takes every hex digit that follows: written in
        // one piece, the d and e of "desc" would become part of the escape.
        items.push_back({id + "\x1f" + "desc", {}, 0});
    }
    std::vector<Use> notepad;
    // Phase numbers run from 0 to StoryPhaseCount - 1, as text, to match what the notepad lambda
    // builds from notepadItems.
    for (int phase = 0; phase < StoryPhaseCount; ++phase)
        notepad.push_back({std::to_string(phase), {}, 0});

    const TableCheck checks[] = {
        {[] { return std::make_unique<UIText>(); }, PlainKeys, ui},
        {[] { return std::make_unique<NamesText>(); }, PlainKeys, names},
        {[] { return std::make_unique<HelpText>(); }, PlainKeys, Required(helpKeys, true)},
        {[] { return std::make_unique<LocalizationSavesNames>(); }, PlainKeys, Required(saveKeys, true)},
        {[] { return std::make_unique<ItemsText>(); },
         [](const TextTable& t) {
             // The cast holds because this row's make builds an ItemsText. Names and descriptions
             // are kept in two containers, so their ids are joined into one set with the suffixes
             // used for items above.
             const auto& table = static_cast<const ItemsText&>(t);
             std::set<std::string> keys;
             for (const auto& [id, text] : table.ItemsName)
                 keys.insert(id + "\x1fname");
             for (const auto& [id, text] : table.ItemsDescription)
                 keys.insert(id + "\x1f" + "desc");
             return keys;
         },
         items},
        {[] { return std::make_unique<NotepadText>(); },
         [](const TextTable& t) {
             std::set<std::string> keys;
             for (const auto& [phase, text] : static_cast<const NotepadText&>(t).notepadItems)
                 keys.insert(std::to_string(phase));
             return keys;
         },
         notepad},
    };
    for (const TableCheck& check : checks)
        CheckTable(check, report);
}

void CheckDialogs(dv::LoadReport& report) {
    const int buttons = AnswerButtonCount(report);
    // File names without their language folder, so "DialogsEn/x" and "DialogsDe/x" become one "x".
    // Taking them from all languages means a dialog that exists in just one is still asked for in
    // the others.
    std::set<std::string> names;
    for (std::string_view alias : languages)
        for (const std::string& path :
             dv::AssetDatabase::List("Dialogs" + std::string(alias), dv::AssetKind::Text))
            names.insert(path.substr(path.find('/') + 1));
    for (const std::string& name : names) {
        // The first language whose file loads becomes the reference; if the first in languages
        // fails, the next one that loads takes its place. Later files are compared with that one
        // and not with each other, so a slip in the reference itself shows up once for each later
        // language.
        std::optional<DialogPhases> reference;
        std::string referenceFile;
        for (std::string_view alias : languages) {
            const std::string file = DialogFile::AssetPath(alias, name) + ".xml";
            const auto phases = DialogFile::Load(alias, name, report);
            if (!phases) {
                report.Error(file, 0, "missing: the character has a dialog in another language");
                continue;
            }
            CheckDialogFile(*phases, file, buttons, report);
            if (!reference) {
                reference = phases;
                referenceFile = file;
            } else {
                CompareStructure(*reference, referenceFile, *phases, file, report);
            }
        }
    }
}

} // namespace Duskvane::TextValidator
