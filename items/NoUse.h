// An item that does nothing by itself: quest items, keepsakes, trade goods. Quest items say they may
// not be dropped or sold.
#pragma once

#include "items/Item.h"

namespace Duskvane::Behaviour::Inventory::Types {

class NoUse : public Item {
public:
    bool isDroped = true; ///< whether it may be dropped or sold

    bool IsDroped() const override { return isDroped; }

    static void Reflect(dv::TypeBuilder<NoUse>& b);
};

} // namespace Duskvane::Behaviour::Inventory::Types
