// The weapon in the player's hands: which of the two slot items is held, and its first-person model
// under the weapon camera. Only what the containers call so far - holding and putting away a weapon,
// the ammunition counter and the slot queries; attacks, jams and wear come with the weapons issue.
#pragma once

#include "core/MyBehaviour.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/core/Object.h"

#include <string>

namespace dv {
class Animator;
class GameObject;
class Transform;
} // namespace dv

namespace Duskvane {

namespace Behaviour::Inventory::Types {
class Item;
class Weapon;
} // namespace Behaviour::Inventory::Types

class WeaponController : public MyBehaviour {
public:
    using Item = Behaviour::Inventory::Types::Item;
    using Weapon = Behaviour::Inventory::Types::Weapon;

    static WeaponController* Instance() { return instance.Get(); }

    /// Holds `weapon` (or nothing): replaces the model, hides the jam message, refreshes the ammunition
    /// counter and shows the weapon's condition on the display.
    void SetActiveWeaponMesh(Weapon* weapon);
    /// When `item` is the held one: removes the model and holds nothing. Either way hides the jam
    /// message and refreshes the ammunition counter.
    void HideWeapon(const Item* item);
    /// Removes the held model (the loader does this before it fills the slots).
    void DestroyCurrentWeaponHud();
    /// The display's counter for the held ranged weapon's ammunition, or empty.
    void UpdateAmmoCounter();

    /// ID of the held ranged weapon's ammunition; empty for none.
    std::string AmmoID() const;
    /// Both weapon slots hold items.
    bool CapableChangeSlot() const;
    /// 2 when slot 2 holds the held item, else 1.
    int CurrentSlot() const;
    const Item* SwitchedItem() const { return switchedItem.Get(); }

    void Awake() override;

    static void Reflect(dv::TypeBuilder<WeaponController>& b);

    // Scene data.
    dv::Handle<dv::Transform> WeaponCamera; ///< parent of the first-person model

    dv::Handle<dv::GameObject> visibleWeapon; ///< the held weapon's model
    dv::Handle<dv::Animator> currentWeaponAnimator;
    bool hasMovementParams = false;

private:
    void SetBreakMessageVisible(bool visible) const;

    dv::Handle<Item> switchedItem;
    static inline dv::Handle<WeaponController> instance;
};

} // namespace Duskvane
