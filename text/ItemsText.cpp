/*
 * Splits item entries into a name table and a description table, both keyed by item id. AddEntry
 * reads an element's value and AddTextToRespective picks the table by suffix; lookups fall back to
 * a visible marker.
 */
#include "text/ItemsText.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/DataNode.h"

namespace Duskvane {

std::string ItemsText::GetItemName(std::string_view itemID) const {
    auto it = ItemsName.find(itemID);
    return it != ItemsName.end() ? it->second : "MISSING_ITEM_NAME";
}

std::string ItemsText::GetItemDescription(std::string_view itemID) const {
    auto it = ItemsDescription.find(itemID);
    return it != ItemsDescription.end() ? it->second : "MISSING_ITEM_DESC";
}

bool ItemsText::AddTextToRespective(std::string_view nodeName, std::string_view value) {
    if (nodeName.size() < 5) return true; // no room for an id, a separator and a suffix
    const std::string_view suffix = nodeName.substr(nodeName.size() - 4);
    // For "medkit_name" the last four characters give "name" and dropping five leaves "medkit".
    // The separator itself isn't checked, so "medkit_name" and "medkit-name" count as the same
    // entry.
    std::string id(nodeName.substr(0, nodeName.size() - 5));
    if (suffix == "name") return Insert(ItemsName, std::move(id), std::string(value)).empty();
    if (suffix == "desc") return Insert(ItemsDescription, std::move(id), std::string(value)).empty();
    // An unknown suffix counts as success, so AddEntry doesn't report it as repeated.
    return true;
}

void ItemsText::ClearEntries() {
    ItemsName.clear();
    ItemsDescription.clear();
}

std::string ItemsText::AddEntry(const dv::DataNode& node) {
    const auto value = node.Attribute("value");
    if (!value) return "no \"value\" attribute";
    return AddTextToRespective(node.Name(), *value) ? std::string() : "the entry is repeated";
}

void ItemsText::Awake() {
    FillDictionary();
}

} // namespace Duskvane
