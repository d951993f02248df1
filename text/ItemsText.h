// The item names and descriptions of the current language ("Localization/Items" + alias), by item id.
// Missing ids read "MISSING_ITEM_NAME" / "MISSING_ITEM_DESC". The table's loader comes with the
// localization tables; until then FillDictionary only empties the table.
#pragma once

#include "core/MyBehaviour.h"

#include <map>
#include <string>
#include <string_view>

namespace Duskvane {

class ItemsText : public MyBehaviour {
public:
    static ItemsText* Instance() { return instance.Get(); }

    std::string GetItemName(std::string_view itemID) const;
    std::string GetItemDescription(std::string_view itemID) const;
    /// Files one entry by its element name: item id, one separator, then "name" or "desc"; other
    /// suffixes are ignored.
    void AddTextToRespective(std::string_view nodeName, std::string_view value);
    void FillDictionary();

    void Awake() override;

    std::map<std::string, std::string, std::less<>> ItemsName;
    std::map<std::string, std::string, std::less<>> ItemsDescription;

private:
    static inline dv::Handle<ItemsText> instance;
};

} // namespace Duskvane
