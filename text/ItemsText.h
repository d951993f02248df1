// The item names and descriptions of the current language ("Localization/Items" + alias), by item
// id. Entries sit under "section/inv"; an element's name is the id, one separator and "name" or
// "desc". Missing ids read "MISSING_ITEM_NAME" / "MISSING_ITEM_DESC".
#pragma once

#include "engine/scene/Managers.h"
#include "text/TextTable.h"

#include <string>
#include <string_view>

namespace Duskvane {

class ItemsText : public TextTable {
public:
    static ItemsText* Instance() { return dv::Managers::Get<ItemsText>(); }

    std::string GetItemName(std::string_view itemID) const;
    std::string GetItemDescription(std::string_view itemID) const;
    /// Files one entry by its element name: item id, one separator, then "name" or "desc"; other
    /// suffixes are ignored. False when the id already has that entry.
    bool AddTextToRespective(std::string_view nodeName, std::string_view value);
    void FillDictionary() { LoadCurrentLanguage(); }

    std::string_view BasePath() const override { return "Localization/Items"; }
    void Awake() override;

    Dictionary ItemsName;
    Dictionary ItemsDescription;

protected:
    void ClearEntries() override;
    std::string AddEntry(const dv::DataNode& node) override;
    std::string_view EntriesPath() const override { return "inv"; }
};

} // namespace Duskvane
