// What the item containers ask of the weapon in the player's hands, which sits above them: the
// weapon controller implements these and each scene finds it under this class as one of its
// managers.
#pragma once

#include "core/MyBehaviour.h"
#include "engine/scene/Managers.h"

namespace Duskvane {

namespace Behaviour::Inventory::Types {
class Item;
class Weapon;
} // namespace Behaviour::Inventory::Types

class WeaponHolder : public MyBehaviour {
public:
    using Item = Behaviour::Inventory::Types::Item;
    using Weapon = Behaviour::Inventory::Types::Weapon;

    /// The scene's weapon holder; null, with one error naming it, when the scene has none.
    static WeaponHolder* Instance() { return dv::Managers::Get<WeaponHolder>(); }

    /// Holds `weapon` (or nothing) as the weapon put into a slot.
    virtual void SetActiveWeaponMesh(Weapon* weapon) = 0;
    /// `item` left its slot: when it is the held one, nothing is held any more.
    virtual void HideWeapon(const Item* item) = 0;
    /// The ammunition in the bag changed.
    virtual void UpdateAmmoCounter() = 0;
};

} // namespace Duskvane
