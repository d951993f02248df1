/*
 * Reads a language's XML into the dictionary and answers lookups from it. LoadCurrentLanguage
 * calls LoadLanguage, which finds the text and passes it to LoadText, where each element goes
 * through the virtual AddEntry. Insert refuses a repeated key, and loading stops at the first
 * entry that reports a problem. FoldsKeys governs both storing and lookup here, so the two sides
 * agree on a key's spelling.
 */
#include "text/TextTable.h"

#include "core/GameSettings.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/DataDocument.h"
#include "engine/assets/LoadReport.h"

namespace Duskvane {

std::string FoldTextKey(std::string_view key) {
    std::string folded(key);
    for (char& c : folded)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return folded;
}

bool TextTable::LoadLanguage(std::string_view languageAlias, dv::LoadReport& report) {
    // Cleared before the search, so a missing file leaves an empty table and not the previous
    // language's texts.
    ClearEntries();
    const std::string path = std::string(BasePath()) + std::string(languageAlias);
    const std::string file = path + ".xml";
    const auto text = dv::AssetDatabase::FindText(path);
    if (!text) {
        report.Error(file, 0, "the text table is missing");
        return false;
    }
    return LoadText(*text, file, report);
}

bool TextTable::LoadText(std::string_view text, const std::string& file, dv::LoadReport& report) {
    // Repeated here because LoadText can also be called directly.
    ClearEntries();
    dv::DataDocument doc;
    if (!doc.Parse(text, file, report)) return false;
    dv::DataNode entries = doc.Root();
    if (!entries || entries.Name() != "section") {
        report.Error(file, doc.LineOf(entries), "the root element must be \"section\"");
        return false;
    }
    if (!EntriesPath().empty()) {
        dv::DataNode found;
        // Takes the first child with that name; a second one would be ignored.
        for (dv::DataNode child = entries.FirstChild(); child && !found; child = child.NextSibling())
            if (child.Name() == EntriesPath()) found = child;
        if (!found) {
            report.Error(file, doc.LineOf(entries), "no \"" + std::string(EntriesPath()) + "\" element");
            return false;
        }
        entries = found;
    }
    for (dv::DataNode node = entries.FirstChild(); node; node = node.NextSibling()) {
        if (std::string problem = AddEntry(node); !problem.empty()) {
            // A fault stops the table here: what was read before it stays usable.
            // Built in steps: GCC 12 at -O2 warns about the chained form.
            std::string message = "'";
            message += node.Name();
            message += "': ";
            message += problem;
            report.Error(file, doc.LineOf(node), std::move(message));
            return false;
        }
    }
    return true;
}

bool TextTable::LoadCurrentLanguage() {
    dv::LoadReport report; // logs each problem as it is found
    return LoadLanguage(GameSettings::LanguageAlias(), report);
}

std::string TextTable::Lookup(std::string_view key, std::string_view missing) const {
    // The unfolded branch searches with the string_view itself, which the dictionary's transparent
    // comparison allows without building a string.
    auto it = FoldsKeys() ? textForCurrentLanguage.find(FoldTextKey(key)) : textForCurrentLanguage.find(key);
    return it != textForCurrentLanguage.end() ? it->second : std::string(missing);
}

std::string TextTable::AddEntry(const dv::DataNode& node) {
    const auto value = node.Attribute("value");
    if (!value) return "no \"value\" attribute";
    return Insert(textForCurrentLanguage, FoldsKeys() ? FoldTextKey(node.Name()) : std::string(node.Name()),
                  std::string(*value));
}

std::string TextTable::Insert(Dictionary& into, std::string key, std::string value) {
    // On a repeat, try_emplace keeps the first value and points to its entry, which supplies the
    // key for the message.
    auto [it, added] = into.try_emplace(std::move(key), std::move(value));
    return added ? std::string() : "the key \"" + it->first + "\" is repeated";
}

} // namespace Duskvane
