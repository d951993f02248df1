// A weapon that fires ammunition from the belt (the item whose ID is Ammo); it spreads its shots by
// Accuracy and plays one of its attack sounds per shot.
#pragma once

#include "items/Weapon.h"

#include <string>
#include <vector>

namespace Duskvane::Behaviour::Inventory::Types {

class Ranged : public Weapon {
public:
    float Accuracy = 0.0f; ///< greatest deviation of a shot, degrees, before the player's accuracy
    std::string Ammo;      ///< ID of the ammunition item it fires
    std::vector<dv::SoundRef> audioClipsAttack;

    /// One of audioClipsAttack, uniformly at random; an empty reference when there are none.
    dv::SoundRef GetRandomClip() const;

    static void Reflect(dv::TypeBuilder<Ranged>& b);
};

} // namespace Duskvane::Behaviour::Inventory::Types
