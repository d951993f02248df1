// Owner of the player's containers (one per game scene, on the player): the bag of stacks, the belt
// for ammunition, two weapon slots and the outfit. Every item it holds is its own hidden copy under
// "ItemsCollection" with the collider off; what it is given is copied, never taken.
#pragma once

#include "core/MyBehaviour.h"
#include "engine/assets/AssetRef.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/core/Event.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Managers.h"
#include "items/InventoryContent.h"
#include "items/SelectedType.h"
#include "items/SerializedItem.h"

#include <string_view>

namespace dv {
class GameObject;
class Transform;
} // namespace dv

namespace Duskvane {

class ItemsManager : public MyBehaviour {
public:
    using Item = Behaviour::Inventory::Types::Item;

    static constexpr int maxBagStacks = 20;
    static constexpr int maxStackCount = 10;
    static constexpr int maxBeltItems = 10;
    static constexpr int outfitSlot = 0, weaponSlot1 = 1, weaponSlot2 = 2;
    static constexpr float minOutfitWear = 0.01f, maxOutfitWear = 0.025f; ///< condition lost per hit taken
    static constexpr const char* itemsCollectionName = "ItemsCollection";
    static constexpr const char* noAmmoOnBeltError =
        "На поясе нет предмета с таким идентефикатором. Удаление невозможно.";

    static ItemsManager* Instance() { return dv::Managers::Get<ItemsManager>(); }

    /// The item component of the template "Items/" + id; null, logged with the path, when there is
    /// no such template or it carries no item.
    static const Item* FindItemTemplate(std::string_view id);
    /// The scene object every item object hangs under; made (with a warning) if the scene lacks it.
    static dv::Transform& ItemsCollection();

    InventoryContent ItemsInInventory;
    /// Raised after the player picked an item up from the ground.
    dv::Event<> OnPlayerPickItem;
    dv::SoundRef clipPickDroped;
    dv::SoundRef clipMoveToSlot;
    dv::SoundRef clipOutfit;

    // Bag and belt.
    /// Where `count` items like `item` would go: the first stack of the same ID and exactly the same
    /// condition that stays within 10, else a new stack while there are fewer than 20, else -1.
    int GetNewBagIndex(const Item& item, int count) const;
    bool CapableAddItems(const Item& item, int count) const { return GetNewBagIndex(item, count) != -1; }
    /// How many more like `item` the bag takes one by one: the room left in its stacks of the same ID
    /// and condition, and 10 for every free stack.
    int RoomInBagFor(const Item& item) const;
    /// One more like `movedItem` in the bag; false, changing nothing, when there is no room.
    bool MoveToBag(const Item& movedItem);
    /// One item of a container's record (a chest, a corpse) into the bag: weapons and outfits keep
    /// the record's condition, other items enter as their template is. False when it does not fit
    /// or the record names no item template (logged).
    bool MoveToBag(const SerializedItem& record);
    /// A copy at condition 1 on the belt; false, changing nothing, when the belt holds 10.
    bool MoveToBelt(const Item& movedItem);
    void MoveToBeltFromBag(int bagIndex);
    void MoveToBagFromBelt(int beltIndex);
    /// Takes one item out of a bag stack, the belt item or the slot's item, then redraws the screen.
    void RemoveFromInventory(SelectedType type, int index);
    void UseProvision(int bagIndex);

    // The ground.
    /// Picks an item up from the ground into the bag; shows the no-room message when it does not fit.
    void PickItem(Item& lookedItem);
    /// Puts one item of the container down in front of the player and takes it out of the container.
    void DropItem(SelectedType type, int index);
    /// Puts a copy of the slot's item below the player's root (the slot itself is left as it is).
    void DropFromSlot(int index);
    /// A visible copy of `itemTemplate` on the ground with condition `state` at `pos`: turned by the
    /// Euler angles `rot`, or, when the player dropped it, by the player's yaw and 0.5 units ahead.
    Item* AddToDropedShowOnScene(const Item& itemTemplate, float state, const dv::Vector3& pos,
                                 const dv::Vector3& rot, bool dropedByPlayer);

    // Slots.
    /// Puts bag stack `index` into slot 0 (outfit), 1 or 2, taking the slot's item back into the bag.
    void EquipItem(int index, int slotNumber);
    /// Moves the slot's item back into the bag; false when the bag has no room or the slot is empty.
    bool DeactivingItem(int slotNumber);
    /// The worn outfit's Guard times its condition; 0 without an outfit.
    float ProtectionPercent() const;
    /// Wears the outfit by 0.01..0.025 (the player was hit).
    void TakeDamageOutfit();
    /// Shows the worn outfit's condition on the heads-up display, -1 without an outfit.
    void OnOutfitStateChanged();

    // Queries.
    bool ContainItemInBag(std::string_view id, int count) const;
    bool ContainItemAnywhere(std::string_view id) const;
    int IndexItemInBag(std::string_view id) const;
    /// The player's level, which weapons and outfits ask for; 1 without player stats in the scene.
    int PlayerLevel() const;
    int GetCountAmmoOnBelt(std::string_view ammoID) const;
    /// Takes the first belt item with that ID; throws std::runtime_error(noAmmoOnBeltError) if none.
    void RemoveOneAmmo(std::string_view ammoID);

    /// Switches every renderer of the object and its children on or off.
    static void SetItemVisibility(dv::GameObject& item, bool visibility);

    static void Reflect(dv::TypeBuilder<ItemsManager>& b);

private:
    /// A hidden copy with its collider off under "ItemsCollection".
    Item* CreateHiddenCopy(const Item& original) const;
    Item* BagItem(int index) const;
    Item* BeltItem(int index) const;
    Item* SlotItem(int slotNumber) const;
    dv::Handle<Item>* Slot(int slotNumber);
    /// Where slot items are put down: the player's root, found through the game manager.
    dv::Vector3 PlayerRootPosition() const;
    /// Takes one item out of a bag stack without redrawing.
    void RemoveOneFromBag(int index);
    void PlayClip(const dv::SoundRef& clip) const;
    void RedrawInventory() const;
    void ShowNoFreeSpaceMessage() const;
    void RefreshSlotButtons() const;
    void UpdateAmmoCounter() const;

    dv::EventToken outfitStateToken;
};

} // namespace Duskvane
