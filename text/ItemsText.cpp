#include "text/ItemsText.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"

namespace Duskvane {

std::string ItemsText::GetItemName(std::string_view itemID) const {
    auto it = ItemsName.find(itemID);
    return it != ItemsName.end() ? it->second : "MISSING_ITEM_NAME";
}

std::string ItemsText::GetItemDescription(std::string_view itemID) const {
    auto it = ItemsDescription.find(itemID);
    return it != ItemsDescription.end() ? it->second : "MISSING_ITEM_DESC";
}

void ItemsText::AddTextToRespective(std::string_view nodeName, std::string_view value) {
    if (nodeName.size() < 5) return; // no room for an id, a separator and a suffix
    const std::string_view suffix = nodeName.substr(nodeName.size() - 4);
    const std::string id(nodeName.substr(0, nodeName.size() - 5));
    if (suffix == "name") ItemsName[id] = value;
    else if (suffix == "desc") ItemsDescription[id] = value;
}

void ItemsText::FillDictionary() {
    ItemsName.clear();
    ItemsDescription.clear();
    dv::Log::Warning("[ItemsText] the item table is not loaded: its loader is not built yet");
}

void ItemsText::Awake() {
    FillDictionary();
    instance = this;
}

DV_REGISTER_COMPONENT(ItemsText)

} // namespace Duskvane
