// Owner of the player's containers (one per game scene, on the player). Only the containers and the
// instance so far; the container operations come with the items Part.
#pragma once

#include "engine/core/Component.h"
#include "items/InventoryContent.h"

namespace Duskvane {

// Derives from dv::Component until the game's MyBehaviour base exists.
class ItemsManager : public dv::ComponentT<ItemsManager> {
public:
    static ItemsManager* Instance() { return instance.Get(); }

    InventoryContent ItemsInInventory;

    void Awake() override { instance = this; }
    const char* TypeName() const override { return "ItemsManager"; }

private:
    static inline dv::Handle<ItemsManager> instance;
};

} // namespace Duskvane
