// The player's containers as plain data: belt, bag stacks with their counts, two weapon slots and the
// outfit. The items are hidden objects under "ItemsCollection"; an empty handle is an empty place.
#pragma once

#include "engine/core/Object.h"
#include "items/Item.h"

#include <vector>

namespace Duskvane {

class InventoryContent {
public:
    using Item = Behaviour::Inventory::Types::Item;

    std::vector<dv::Handle<Item>> ItemsOnBelt; ///< at most 10, one item each
    std::vector<dv::Handle<Item>> ItemsInBag;  ///< one per stack, at most 20 stacks
    std::vector<int> CountInBagSlot;           ///< parallel to ItemsInBag, 1..10
    dv::Handle<Item> ItemInSlot1;              ///< weapon slot 1
    dv::Handle<Item> ItemInSlot2;              ///< weapon slot 2
    dv::Handle<Item> Outfit;
};

} // namespace Duskvane
