// ItemsManager: the weapon slots and the outfit - equipping, taking off, and the outfit's wear.
#include "items/ItemsManager.h"

#include "core/GameDisplay.h"
#include "core/GameManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/math/Mathf.h"
#include "engine/math/Random.h"
#include "items/Item.h"
#include "items/Outfit.h"
#include "items/Weapon.h"
#include "items/WeaponHolder.h"

namespace Duskvane {

using Behaviour::Inventory::Types::Item;
using Behaviour::Inventory::Types::Outfit;
using Behaviour::Inventory::Types::Weapon;

// Gives writable access to a slot's handle, so callers can assign or reset it; a number outside 0
// to 2 gives null, which DeactivingItem treats as a failure.
dv::Handle<Item>* ItemsManager::Slot(int slotNumber) {
    switch (slotNumber) {
    case outfitSlot:
        return &ItemsInInventory.Outfit;
    case weaponSlot1:
        return &ItemsInInventory.ItemInSlot1;
    case weaponSlot2:
        return &ItemsInInventory.ItemInSlot2;
    default:
        return nullptr;
    }
}

Item* ItemsManager::SlotItem(int slotNumber) const {
    switch (slotNumber) {
    case outfitSlot:
        return ItemsInInventory.Outfit.Get();
    case weaponSlot1:
        return ItemsInInventory.ItemInSlot1.Get();
    case weaponSlot2:
        return ItemsInInventory.ItemInSlot2.Get();
    default:
        return nullptr;
    }
}

dv::Vector3 ItemsManager::PlayerRootPosition() const {
    // The game manager's object hangs directly under the player's root.
    if (const GameManager* manager = GameManager::Instance())
        if (const dv::Transform* root = manager->GetTransform().Parent()) return root->Position();
    // Used when there is no game manager or its object has no parent: the topmost ancestor of this
    // component's own object stands in.
    return GetTransform().Root().Position();
}

void ItemsManager::EquipItem(int index, int slotNumber) {
    if (slotNumber != outfitSlot && slotNumber != weaponSlot1 && slotNumber != weaponSlot2) return;
    const Item* bagItem = BagItem(index);
    if (!bagItem) {
        dv::Log::Error("[ItemsManager] EquipItem: no bag stack ", index);
        return;
    }
    if (slotNumber == outfitSlot) {
        // The old outfit must go back into the bag before the new one is copied. The stack being
        // equipped still counts at that moment, so with 20 stacks and none able to take the old
        // outfit, the swap is refused and nothing changes.
        if (ItemsInInventory.Outfit.Get() && !DeactivingItem(outfitSlot)) {
            ShowNoFreeSpaceMessage();
            return;
        }
        PlayClip(clipOutfit);
        Item* worn = CreateHiddenCopy(*bagItem);
        // The handle is set before OnOutfitStateChanged is called below, because that method reads
        // the condition from the slot.
        ItemsInInventory.Outfit = dv::Handle<Item>(worn);
        // The token is kept so that DeactivingItem can remove exactly this subscription when the
        // outfit comes off.
        outfitStateToken = worn->OnStateChanged.Add(this, &ItemsManager::OnOutfitStateChanged);
        OnOutfitStateChanged();
        RemoveOneFromBag(index);
        RedrawInventory();
        return;
    }
    // The check at the top leaves only valid slot numbers, so the pointer is not null here.
    // DeactivingItem resets this same handle, which is then filled again.
    dv::Handle<Item>& slot = *Slot(slotNumber);
    if (!slot.Get() || DeactivingItem(slotNumber)) {
        PlayClip(clipMoveToSlot);
        Item* weapon = CreateHiddenCopy(*bagItem);
        slot = dv::Handle<Item>(weapon);
        RemoveOneFromBag(index);
        if (WeaponHolder* weapons = WeaponHolder::Instance())
            weapons->SetActiveWeaponMesh(dynamic_cast<Weapon*>(weapon));
        RedrawInventory();
    } else {
        ShowNoFreeSpaceMessage();
    }
    RefreshSlotButtons();
}

bool ItemsManager::DeactivingItem(int slotNumber) {
    dv::Handle<Item>* slot = Slot(slotNumber);
    if (!slot) return false;
    Item* item = slot->Get();
    // MoveToBag stores a copy, so the slot's object is still there to be cleaned up and destroyed
    // below. When the bag refuses, the slot, display and subscription stay as they were.
    if (!item || !MoveToBag(*item)) return false;
    if (slotNumber == outfitSlot) {
        item->OnStateChanged.Remove(outfitStateToken);
        outfitStateToken = {};
        dv::GameObject::Destroy(&item->GetGameObject());
        slot->Reset();
        // Called after the reset so that it finds the slot empty and sends -1 to the display.
        OnOutfitStateChanged();
        RedrawInventory();
        return true;
    }
    if (GameDisplay* ui = GameDisplay::Instance()) ui->SetWeaponStateValue(-1.0f);
    // The holder is given the item while its object still exists, hence before Destroy.
    if (WeaponHolder* weapons = WeaponHolder::Instance()) weapons->HideWeapon(item);
    dv::GameObject::Destroy(&item->GetGameObject());
    slot->Reset();
    RedrawInventory();
    RefreshSlotButtons();
    return true;
}

void ItemsManager::DropFromSlot(int index) {
    Item* item = SlotItem(index);
    if (!item) {
        dv::Log::Error("[ItemsManager] DropFromSlot: slot ", index, " is empty");
        return;
    }
    if (index != outfitSlot) {
        if (GameDisplay* ui = GameDisplay::Instance()) ui->SetWeaponStateValue(-1.0f);
        if (WeaponHolder* weapons = WeaponHolder::Instance()) weapons->HideWeapon(item);
    }
    // The copy keeps the slot item's condition and starts from a point one unit below the player's
    // root.
    AddToDropedShowOnScene(*item, item->State(), PlayerRootPosition() - dv::Vector3(0, 1, 0), dv::Vector3(),
                           true);
    RefreshSlotButtons();
}

float ItemsManager::ProtectionPercent() const {
    const auto* outfit = dynamic_cast<const Outfit*>(ItemsInInventory.Outfit.Get());
    // A Guard of 40 at condition 0.5 gives 20; an empty slot fails the cast and gives 0.
    return outfit ? outfit->Guard * outfit->State() : 0.0f;
}

void ItemsManager::TakeDamageOutfit() {
    Item* outfit = ItemsInInventory.Outfit.Get();
    if (!outfit) return;
    const float wear = dv::Random::Global().Range(minOutfitWear, maxOutfitWear);
    // Clamping stops the condition at 0: 0.01 less a wear of 0.02 becomes 0, not -0.01. The outfit
    // stays worn at 0.
    outfit->SetState(dv::Mathf::Clamp01(outfit->State() - wear));
}

void ItemsManager::OnOutfitStateChanged() {
    GameDisplay* ui = GameDisplay::Instance();
    if (!ui) return;
    const Item* outfit = ItemsInInventory.Outfit.Get();
    ui->SetOutfitStateLine(outfit ? outfit->State() : -1.0f);
}

} // namespace Duskvane
