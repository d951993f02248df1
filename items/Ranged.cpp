/*
 * Registers the shooting fields on top of Weapon's and picks attack sounds.
 */
#include "items/Ranged.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/math/Random.h"

namespace Duskvane::Behaviour::Inventory::Types {

void Ranged::Reflect(dv::TypeBuilder<Ranged>& b) {
    b.Inherit<Weapon>()
        .Field("Accuracy", &Ranged::Accuracy)
        .Field("Ammo", &Ranged::Ammo)
        .Field("audioClipsAttack", &Ranged::audioClipsAttack);
}

dv::SoundRef Ranged::GetRandomClip() const {
    if (audioClipsAttack.empty()) return {};
    // The upper bound is excluded, so three clips give an index from 0 to 2.
    return audioClipsAttack[size_t(dv::Random::Global().RangeExclusive(0, int(audioClipsAttack.size())))];
}

} // namespace Duskvane::Behaviour::Inventory::Types
