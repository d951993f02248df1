// The inventory sections of a save (`slots`, `bag`, `belt`): the worn outfit, the two weapon slots,
// the selected slot, the bag's stacks and the belt's items, each by item id.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace Duskvane {

struct InventoryRecord {
    /// `slots/outfit`, `slot1`, `slot2`: an empty id is an empty slot (written as empty "id" and "st").
    struct Slot {
        std::string id;
        float st = 0.0f; ///< condition 0..1
        bool IsEmpty() const { return id.empty(); }
        bool operator==(const Slot&) const = default;
    };
    /// `bag/item`N: one stack of identical items of identical condition.
    struct BagStack {
        std::string id;
        float st = 1.0f; ///< condition 0..1
        int c = 1;       ///< items in the stack
        bool operator==(const BagStack&) const = default;
    };

    Slot outfit;
    Slot slot1;
    Slot slot2;
    std::optional<int> activeSlot; ///< `slots/activeSlot` "currentSlot"; empty when the file lacks it
    std::vector<BagStack> bag;     ///< in bag order
    std::vector<std::string> belt; ///< item ids in belt order

    bool operator==(const InventoryRecord&) const = default;
};

} // namespace Duskvane
