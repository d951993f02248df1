// Every component class of items/; a new one is one more line here. Managers (one per scene,
// found through dv::Managers) register as such.
#include "items/ItemsComponents.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/scene/AssetValidator.h"
#include "items/Ammo.h"
#include "items/ChestModel.h"
#include "items/InventoryScreen.h"
#include "items/Item.h"
#include "items/ItemRecordsCheck.h"
#include "items/ItemsManager.h"
#include "items/LandedPlant.h"
#include "items/Melee.h"
#include "items/NoUse.h"
#include "items/Outfit.h"
#include "items/PlantingArea.h"
#include "items/Provision.h"
#include "items/Ranged.h"
#include "items/Sprout.h"
#include "items/TradingScreen.h"
#include "items/Weapon.h"

namespace Duskvane {

void RegisterItemsComponents() {
    namespace Types = Behaviour::Inventory::Types;
    using R = dv::ComponentRegistry;
    // Item is registered beside the kinds derived from it. Code that holds any of them asks for
    // GetComponent<Item>() and then casts, as ItemsManager does to tell weapons and outfits from
    // the rest.
    R::Register<Types::Item>();
    R::Register<Types::Weapon>();
    R::Register<Types::Melee>();
    R::Register<Types::Ranged>();
    R::Register<Types::Ammo>();
    R::Register<Types::Outfit>();
    R::Register<Types::Provision>();
    R::Register<Types::NoUse>();
    R::Register<Types::Sprout>();
    R::Register<LandedPlant>();
    R::Register<ChestModel>();
    // InventoryScreen::Instance() finds its object through dv::Managers, and ItemsManager reaches
    // the panel that way to redraw it and to show messages.
    R::RegisterManager<InventoryScreen>();
    R::RegisterManager<ItemsManager>();
    R::RegisterManager<PlantingArea>();
    R::RegisterManager<TradingScreen>();
    // The checks are handed over as functions and do not run here; each writes its findings into
    // the report it is called with.
    dv::AssetValidator::AddCheck("trader files", TradingScreen::CheckTraderFiles);
    dv::AssetValidator::AddCheck("item records", ItemRecordsCheck::Run);
}

} // namespace Duskvane
