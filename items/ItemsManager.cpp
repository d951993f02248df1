/*
 * Moves items between the ground, the bag, the belt and the three slots. A carried item is a
 * hidden copy under the items collection, held by a handle in ItemsInInventory; for the bag, the
 * parallel vector CountInBagSlot says how many items each copy stands for. A move first adds the
 * item at its destination and only then removes it from its source, so a refused move loses
 * nothing. RemoveFromInventory finishes by redrawing the panel, and belt changes also refresh the
 * ammunition counter.
 */
#include "items/ItemsManager.h"

#include "core/GameDisplay.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Templates.h"
#include "items/InventoryScreen.h"
#include "items/InvokeReported.h"
#include "items/Item.h"
#include "items/Outfit.h"
#include "items/PlayerRequests.h"
#include "items/Provision.h"
#include "items/Weapon.h"
#include "items/WeaponHolder.h"

#include <algorithm>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>

namespace Duskvane {

using Behaviour::Inventory::Types::Item;
using Behaviour::Inventory::Types::Provision;

namespace {

void SetColliders(dv::GameObject& object, bool enabled) {
    for (dv::Collider* collider : object.GetComponentsInChildren<dv::Collider>(true))
        collider->SetEnabled(enabled);
}

// Interface sounds are short and few; each file is decoded once per run.
std::shared_ptr<const dv::AudioClip> LoadClip(const dv::SoundRef& ref) {
    static std::map<std::string, std::shared_ptr<const dv::AudioClip>, std::less<>> clips;
    if (ref.Empty()) return nullptr;
    if (auto it = clips.find(ref.Path()); it != clips.end()) return it->second;
    std::shared_ptr<const dv::AudioClip> clip;
    if (!ref.Exists()) {
        dv::Log::Warning("[ItemsManager] no sound at '", ref.Path(), "'");
    } else {
        std::string error;
        clip = dv::AudioClip::LoadFile(*ref.File(), error);
        if (!clip) dv::Log::Warning("[ItemsManager] sound '", ref.Path(), "' does not decode: ", error);
    }
    // A null clip is stored too, so a missing or undecodable file is tried and warned about once,
    // not at every play.
    clips.emplace(ref.Path(), clip);
    return clip;
}

// Refuses -1, the "nothing found" result of GetNewBagIndex and IndexItemInBag, as well as an index
// just past the end.
bool ValidIndex(size_t size, int index) {
    return index >= 0 && size_t(index) < size;
}

} // namespace

void ItemsManager::Reflect(dv::TypeBuilder<ItemsManager>& b) {
    b.Field("clipPickDroped", &ItemsManager::clipPickDroped)
        .Field("clipMoveToSlot", &ItemsManager::clipMoveToSlot)
        .Field("clipOutfit", &ItemsManager::clipOutfit);
}

// Returns the item of the shared template itself, not of a copy, hence the const: whoever needs a
// changed item copies it first. A missing template gives null without a log line here, while one
// without an item component is logged.
const Item* ItemsManager::FindItemTemplate(std::string_view id) {
    const std::string path = "Items/" + std::string(id);
    const dv::GameObject* prototype = dv::Templates::Get(path);
    if (!prototype) return nullptr;
    const Item* item = prototype->GetComponent<Item>();
    if (!item) dv::Log::Error("[ItemsManager] template '", path, "' carries no item component");
    return item;
}

// The collection is looked up in the active scene at each call and not kept, so a scene change
// leaves no stale pointer behind.
dv::Transform& ItemsManager::ItemsCollection() {
    dv::Scene& scene = dv::Engine::Current().ActiveScene();
    if (dv::GameObject* collection = scene.Find(itemsCollectionName)) return collection->GetTransform();
    dv::Log::Warning("[ItemsManager] the scene has no '", itemsCollectionName, "'; making one");
    return scene.CreateGameObject(itemsCollectionName)->GetTransform();
}

// Colliders and renderers are switched off so that a carried item can be neither seen nor touched
// in the world.
Item* ItemsManager::CreateHiddenCopy(const Item& original) const {
    dv::GameObject* copy = dv::GameObject::Instantiate(original.GetGameObject(), &ItemsCollection());
    SetColliders(*copy, false);
    SetItemVisibility(*copy, false);
    return copy->GetComponent<Item>();
}

// Null covers both an index out of range and a handle that no longer leads to an item, so callers
// need one test.
Item* ItemsManager::BagItem(int index) const {
    const InventoryContent& c = ItemsInInventory;
    return ValidIndex(c.ItemsInBag.size(), index) ? c.ItemsInBag[size_t(index)].Get() : nullptr;
}

Item* ItemsManager::BeltItem(int index) const {
    const InventoryContent& c = ItemsInInventory;
    return ValidIndex(c.ItemsOnBelt.size(), index) ? c.ItemsOnBelt[size_t(index)].Get() : nullptr;
}

// --- Bag and belt ---

int ItemsManager::GetNewBagIndex(const Item& item, int count) const {
    // The result is the index of a stack that can take the whole count, or the bag's size when a
    // new stack must be appended, or -1 when neither is possible. A count is not split: with a
    // limit of 10, a stack of 8 is passed over for a count of 3.
    const InventoryContent& c = ItemsInInventory;
    for (size_t i = 0; i < c.ItemsInBag.size(); ++i) {
        const Item* stack = c.ItemsInBag[i].Get();
        // Exact comparison on purpose: 0.8 and 0.79 are two different weapons.
        if (stack && stack->ID == item.ID && stack->State() == item.State() &&
            c.CountInBagSlot[i] + count <= maxStackCount)
            return int(i);
    }
    return c.ItemsInBag.size() < size_t(maxBagStacks) ? int(c.ItemsInBag.size()) : -1;
}

int ItemsManager::RoomInBagFor(const Item& item) const {
    const InventoryContent& c = ItemsInInventory;
    // Unlike GetNewBagIndex, this adds up room over several stacks. If the limits were 20 stacks
    // of 10, a bag of 18 stacks with one matching stack of 7 would give 2 * 10 + 3 = 23. The max
    // calls keep an overfull bag or stack from lowering the sum.
    int room = std::max(0, maxBagStacks - int(c.ItemsInBag.size())) * maxStackCount;
    for (size_t i = 0; i < c.ItemsInBag.size(); ++i) {
        const Item* stack = c.ItemsInBag[i].Get();
        if (stack && stack->ID == item.ID && stack->State() == item.State())
            room += std::max(0, maxStackCount - c.CountInBagSlot[i]);
    }
    return room;
}

// The passed item itself is left alone: joining a stack only raises its count, and a new stack
// holds a hidden copy. Removing the source is the caller's task, after a true result.
bool ItemsManager::MoveToBag(const Item& movedItem) {
    const int index = GetNewBagIndex(movedItem, 1);
    if (index == -1) return false;
    InventoryContent& c = ItemsInInventory;
    if (size_t(index) < c.ItemsInBag.size()) {
        ++c.CountInBagSlot[size_t(index)];
        return true;
    }
    Item* copy = CreateHiddenCopy(movedItem);
    if (!copy) return false;
    // Handle and count are appended together, and only once the copy exists, because every bag
    // lookup uses one index for both vectors.
    c.ItemsInBag.emplace_back(copy);
    c.CountInBagSlot.push_back(1);
    return true;
}

// Only weapons and outfits take the record's condition. Other items ignore it and enter as their
// template is, so that they share stacks.
bool ItemsManager::MoveToBag(const SerializedItem& record) {
    const Item* itemTemplate = FindItemTemplate(record.ItemNameInResources);
    if (!itemTemplate) return false;
    const bool keepsCondition = dynamic_cast<const Behaviour::Inventory::Types::Weapon*>(itemTemplate) ||
                                dynamic_cast<const Behaviour::Inventory::Types::Outfit*>(itemTemplate);
    if (!keepsCondition) return MoveToBag(*itemTemplate);
    // A copy of the template at the record's condition stands in for the move.
    dv::GameObject* copy = dv::Templates::Instantiate(record.TemplatePath(), &ItemsCollection());
    Item* item = copy ? copy->GetComponent<Item>() : nullptr;
    // The condition must be set before MoveToBag runs, since the search for a matching stack
    // compares it. Without an item the && stops before either step.
    const bool moved = item && (item->SetState(record.State), MoveToBag(*item));
    if (copy) dv::GameObject::DestroyImmediate(copy);
    return moved;
}

// The belt has no counts: each entry is one item, and two of the same ID take two places.
bool ItemsManager::MoveToBelt(const Item& movedItem) {
    InventoryContent& c = ItemsInInventory;
    if (c.ItemsOnBelt.size() >= size_t(maxBeltItems)) return false;
    Item* copy = CreateHiddenCopy(movedItem);
    if (!copy) return false;
    // An item on the belt is at full condition, whatever condition its source had.
    copy->SetState(1.0f);
    c.ItemsOnBelt.emplace_back(copy);
    UpdateAmmoCounter();
    return true;
}

void ItemsManager::MoveToBeltFromBag(int bagIndex) {
    const Item* item = BagItem(bagIndex);
    if (!item) {
        dv::Log::Error("[ItemsManager] MoveToBeltFromBag: no bag stack ", bagIndex);
        return;
    }
    if (ItemsInInventory.ItemsOnBelt.size() >= size_t(maxBeltItems)) return;
    const Item* itemTemplate = FindItemTemplate(item->ID);
    // The bag item goes only once its copy is on the belt; a missing template loses nothing.
    if (!itemTemplate || !MoveToBelt(*itemTemplate)) {
        ShowNoFreeSpaceMessage();
        return;
    }
    // Takes a single item off the stack, matching the single one added to the belt, and redraws
    // the panel.
    RemoveFromInventory(SelectedType::Bag, bagIndex);
}

// The reverse of MoveToBeltFromBag, in the same order: the bag receives the item first and the
// belt entry goes last. That removal also updates the ammunition counter and the panel.
void ItemsManager::MoveToBagFromBelt(int beltIndex) {
    const Item* item = BeltItem(beltIndex);
    if (!item) {
        dv::Log::Error("[ItemsManager] MoveToBagFromBelt: no belt item ", beltIndex);
        return;
    }
    if (!CapableAddItems(*item, 1)) return;
    const Item* itemTemplate = FindItemTemplate(item->ID);
    if (!itemTemplate || !MoveToBag(*itemTemplate)) {
        ShowNoFreeSpaceMessage();
        return;
    }
    RemoveFromInventory(SelectedType::Belt, beltIndex);
}

// The index must be valid, as it is not checked here; RemoveFromInventory and UseProvision make
// sure of it beforehand.
void ItemsManager::RemoveOneFromBag(int index) {
    InventoryContent& c = ItemsInInventory;
    const size_t i = size_t(index);
    if (c.CountInBagSlot[i] > 1) {
        --c.CountInBagSlot[i];
        return;
    }
    if (Item* item = c.ItemsInBag[i].Get()) dv::GameObject::Destroy(&item->GetGameObject());
    // Both vectors lose the same place to stay paired: counts 3, 1, 5 become 3, 5 when index 1
    // goes. Later stacks move down by one, so an index kept from before may now name another
    // stack.
    c.ItemsInBag.erase(c.ItemsInBag.begin() + index);
    c.CountInBagSlot.erase(c.CountInBagSlot.begin() + index);
}

// For the bag this removes one item of a stack, for the belt and the slots the whole entry. A bad
// index is logged and changes nothing.
void ItemsManager::RemoveFromInventory(SelectedType type, int index) {
    InventoryContent& c = ItemsInInventory;
    switch (type) {
    case SelectedType::Bag:
        if (!ValidIndex(c.ItemsInBag.size(), index)) {
            dv::Log::Error("[ItemsManager] RemoveFromInventory: no bag stack ", index);
            return;
        }
        RemoveOneFromBag(index);
        break;
    case SelectedType::Belt:
        if (!ValidIndex(c.ItemsOnBelt.size(), index)) {
            dv::Log::Error("[ItemsManager] RemoveFromInventory: no belt item ", index);
            return;
        }
        if (Item* item = c.ItemsOnBelt[size_t(index)].Get()) dv::GameObject::Destroy(&item->GetGameObject());
        c.ItemsOnBelt.erase(c.ItemsOnBelt.begin() + index);
        UpdateAmmoCounter();
        break;
    case SelectedType::Slot: {
        dv::Handle<Item>* slot = Slot(index);
        if (!slot) {
            dv::Log::Error("[ItemsManager] RemoveFromInventory: no slot ", index);
            return;
        }
        if (Item* item = slot->Get()) dv::GameObject::Destroy(&item->GetGameObject());
        // A slot is a fixed place, so its handle is emptied instead of erased. This comes before
        // OnOutfitStateChanged, which then finds no outfit.
        slot->Reset();
        if (index == outfitSlot) {
            // Without this the outfit bar would go on showing an outfit that is gone.
            OnOutfitStateChanged();
        }
        break;
    }
    }
    // Drawing waits until the containers have their final content. DrawItems also clears the
    // selection, whose index may no longer fit.
    RedrawInventory();
}

void ItemsManager::UseProvision(int bagIndex) {
    // The cast of a null pointer is null, so this one test catches a bad index as well as an item
    // of another kind.
    const auto* provision = dynamic_cast<const Provision*>(BagItem(bagIndex));
    if (!provision) {
        dv::Log::Error("[ItemsManager] UseProvision: bag stack ", bagIndex, " is not a provision");
        return;
    }
    PlayClip(clipMoveToSlot);
    if (const auto health = PlayerRequests::Health())
        PlayerRequests::SetHealth(health->value + provision->HealthRecovery);
    else
        dv::Log::Warning("[ItemsManager] no PlayerStats in the scene; the provision heals no one");
    // Removal follows the healing because it may destroy the provision that HealthRecovery is read
    // from.
    RemoveOneFromBag(bagIndex);
    RedrawInventory();
}

int ItemsManager::PlayerLevel() const {
    return PlayerRequests::Level();
}

// --- The ground ---

void ItemsManager::PickItem(Item& lookedItem) {
    // Room is tested before anything changes, so a refused item stays visible on the ground and
    // can be picked later.
    if (!CapableAddItems(lookedItem, 1)) {
        ShowNoFreeSpaceMessage();
        return;
    }
    dv::GameObject& ground = lookedItem.GetGameObject();
    SetColliders(ground, false);
    SetItemVisibility(ground, false);
    MoveToBag(lookedItem);
    PlayClip(clipPickDroped);
    // Listeners run while the ground object still exists. InvokeReported lets no exception
    // through, so a failing listener cannot keep the object from being destroyed below.
    InvokeReported(OnPlayerPickItem);
    dv::GameObject::Destroy(&ground);
}

void ItemsManager::DropItem(SelectedType type, int index) {
    // One unit below this object; AddToDropedShowOnScene then moves the item half a unit forward.
    // From (0, 2, 0) with forward (0, 0, 1) it ends at (0, 1, 0.5).
    const dv::Vector3 below = GetTransform().Position() - dv::Vector3(0, 1, 0);
    if (type == SelectedType::Slot) {
        if (!SlotItem(index)) {
            dv::Log::Error("[ItemsManager] DropItem: slot ", index, " is empty");
            return;
        }
        // DropFromSlot needs the slot still filled, so emptying it comes second. The buttons are
        // refreshed last, when the slot is already empty.
        DropFromSlot(index);
        RemoveFromInventory(SelectedType::Slot, index);
        RefreshSlotButtons();
    } else {
        const Item* item = type == SelectedType::Bag ? BagItem(index) : BeltItem(index);
        if (!item) {
            dv::Log::Error("[ItemsManager] DropItem: nothing at ",
                           type == SelectedType::Bag ? "bag stack " : "belt ", index);
            return;
        }
        // The ground copy is made first, since the removal may destroy the item it is copied from.
        // Of a bag stack, one item is dropped.
        AddToDropedShowOnScene(*item, item->State(), below, dv::Vector3(), true);
        RemoveFromInventory(type, index);
    }
    PlayClip(clipMoveToSlot);
}

Item* ItemsManager::AddToDropedShowOnScene(const Item& itemTemplate, float state, const dv::Vector3& pos,
                                           const dv::Vector3& rot, bool dropedByPlayer) {
    dv::GameObject* copy = dv::GameObject::Instantiate(itemTemplate.GetGameObject(), &ItemsCollection());
    Item* item = copy->GetComponent<Item>();
    item->SetState(state);
    // The source may be a hidden carried item with its colliders off, so both are switched on
    // again for the copy.
    SetItemVisibility(*copy, true);
    SetColliders(*copy, true);
    dv::Transform& t = copy->GetTransform();
    t.SetPosition(pos);
    if (!dropedByPlayer) {
        t.SetEulerAngles(rot);
    } else {
        // Only the turn about the vertical axis is taken over, so the item lies level even when
        // this object is tilted; rot is not used in this branch.
        t.SetEulerAngles(dv::Vector3(0, GetTransform().EulerAngles().y, 0));
        // Forward is read after the new rotation is set, so the item moves the way it now faces.
        t.SetPosition(t.Position() + t.Forward() * 0.5f);
    }
    return item;
}

// --- Queries ---

bool ItemsManager::ContainItemInBag(std::string_view id, int count) const {
    const InventoryContent& c = ItemsInInventory;
    for (size_t i = 0; i < c.ItemsInBag.size(); ++i) {
        const Item* item = c.ItemsInBag[i].Get();
        // Counts are not added across stacks: with stacks of 6 and 5 of one ID, asking for 8 gives
        // false.
        if (item && item->ID == id && c.CountInBagSlot[i] >= count) return true;
    }
    return false;
}

bool ItemsManager::ContainItemAnywhere(std::string_view id) const {
    if (ContainItemInBag(id, 1)) return true;
    const InventoryContent& c = ItemsInInventory;
    for (const auto& handle : c.ItemsOnBelt)
        if (const Item* item = handle.Get(); item && item->ID == id) return true;
    for (const dv::Handle<Item>* slot : {&c.ItemInSlot1, &c.ItemInSlot2, &c.Outfit})
        if (const Item* item = slot->Get(); item && item->ID == id) return true;
    return false;
}

// Finds the first stack of this ID whatever its condition, or -1 when there is none.
int ItemsManager::IndexItemInBag(std::string_view id) const {
    const InventoryContent& c = ItemsInInventory;
    for (size_t i = 0; i < c.ItemsInBag.size(); ++i)
        if (const Item* item = c.ItemsInBag[i].Get(); item && item->ID == id) return int(i);
    return -1;
}

int ItemsManager::GetCountAmmoOnBelt(std::string_view ammoID) const {
    int count = 0;
    for (const auto& handle : ItemsInInventory.ItemsOnBelt)
        if (const Item* item = handle.Get(); item && item->ID == ammoID) ++count;
    return count;
}

// Removes the first match only, and returns right after the erase, so the loop never goes on over
// a changed vector. It throws when the belt has no such item; a caller that is not sure asks
// GetCountAmmoOnBelt first.
void ItemsManager::RemoveOneAmmo(std::string_view ammoID) {
    auto& belt = ItemsInInventory.ItemsOnBelt;
    for (size_t i = 0; i < belt.size(); ++i) {
        Item* item = belt[i].Get();
        if (!item || item->ID != ammoID) continue;
        dv::GameObject::Destroy(&item->GetGameObject());
        belt.erase(belt.begin() + std::ptrdiff_t(i));
        UpdateAmmoCounter();
        return;
    }
    throw std::runtime_error(noAmmoOnBeltError);
}

// Only the renderers are switched, so the object itself stays active and its components keep
// running.
void ItemsManager::SetItemVisibility(dv::GameObject& item, bool visibility) {
    for (dv::Renderer* renderer : item.GetComponentsInChildren<dv::Renderer>(true))
        renderer->SetEnabled(visibility);
}

// --- The callees of the other screens ---

void ItemsManager::PlayClip(const dv::SoundRef& clip) const {
    dv::AudioSource* source = GetGameObject().GetComponent<dv::AudioSource>();
    if (!source || clip.Empty()) return;
    if (auto loaded = LoadClip(clip)) source->PlayOneShot(loaded);
}

// A scene may have no such screen; the inventory then changes without being drawn. The calls below
// treat their own targets in the same way.
void ItemsManager::RedrawInventory() const {
    if (InventoryScreen* screen = InventoryScreen::Instance()) screen->DrawItems();
}

void ItemsManager::ShowNoFreeSpaceMessage() const {
    if (InventoryScreen* screen = InventoryScreen::Instance()) screen->ShowNoFreeSpaceMessage();
}

void ItemsManager::RefreshSlotButtons() const {
    if (GameDisplay* ui = GameDisplay::Instance()) ui->UpdateSlotButtonVisible();
}

// Belongs after the change to the belt's vector, so that whatever counts the belt sees its new
// content.
void ItemsManager::UpdateAmmoCounter() const {
    if (WeaponHolder* weapons = WeaponHolder::Instance()) weapons->UpdateAmmoCounter();
}

} // namespace Duskvane
