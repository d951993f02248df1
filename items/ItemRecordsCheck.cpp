/*
 * Finds the item record names in the XML data files and reports those that lead to no template.
 * Run loads each file and hands it to CheckDocument, which picks documents by their root's name
 * and searches them with Walk. Errors are added to the caller's report, so one bad record does not
 * stop the search.
 */
#include "items/ItemRecordsCheck.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/DataDocument.h"
#include "engine/assets/LoadReport.h"
#include "items/ItemsManager.h"

#include <string>
#include <string_view>

namespace Duskvane {

namespace {

// The field name SerializedItem is read from in data files.
constexpr std::string_view recordNameField = "ItemNameInResources";

// Goes depth first. A record name node is a leaf here: its text is checked and its own children
// are not visited.
void Walk(const dv::DataDocument& document, const dv::DataNode& node, dv::LoadReport& report) {
    for (const dv::DataNode& child : node.Children()) {
        if (child.Name() != recordNameField) {
            Walk(document, child, report);
            continue;
        }
        const std::string name(child.Text());
        if (name.empty())
            report.Error(document.File(), document.LineOf(child), "an item record without a name");
        else if (!ItemsManager::FindItemTemplate(name))
            report.Error(document.File(), document.LineOf(child),
                         "an item record names \"" + name +
                             "\", which has no item template under \"Items/\"");
    }
}

} // namespace

void ItemRecordsCheck::CheckDocument(const dv::DataDocument& document, dv::LoadReport& report) {
    const dv::DataNode root = document.Root();
    if (root && (root.Name() == "scene" || root.Name() == "template")) Walk(document, root, report);
}

void ItemRecordsCheck::Run(dv::LoadReport& report) {
    for (const std::string& file : dv::AssetDatabase::ListAllFiles()) {
        if (!file.ends_with(".xml")) continue;
        // Load and IsValidPath take the path without its extension, so the four characters of
        // ".xml" are cut: "a/b.xml" becomes "a/b".
        const std::string path = file.substr(0, file.size() - 4);
        if (!dv::AssetDatabase::IsValidPath(path)) continue; // the validator reports the name itself
        dv::LoadReport ignored; // a file that does not parse is reported by the validator already
        dv::DataDocument document;
        if (document.Load(path, ignored)) CheckDocument(document, report);
    }
}

} // namespace Duskvane
