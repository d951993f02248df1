// Base of everything the player can carry: an item component on an object made from the template
// "Items/" + ID. Only identity, price and condition so far; the rest of the item model (icon, shine,
// the subclasses) comes with the items Part.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"

#include <string>

namespace Duskvane::Behaviour::Inventory::Types {

// Derives from dv::Component until the game's MyBehaviour base exists.
class Item : public dv::ComponentT<Item> {
public:
    /// Raised after every State assignment. A throwing handler is reported and all handlers are dropped.
    dv::Event<> OnStateChanged;
    std::string ID = "new_item"; ///< also the template name under "Items/"
    int Cost = 0;                ///< price at full condition

    float State() const { return state; }
    void SetState(float value);

    /// Cost at the current condition, rounded down.
    virtual int GetCostWithState() const;
    /// Whether it may be dropped or sold; quest items say no.
    virtual bool IsDroped() const { return true; }

    const char* TypeName() const override { return "Item"; }

protected:
    float state = 1.0f; ///< condition, 0..1
};

} // namespace Duskvane::Behaviour::Inventory::Types
