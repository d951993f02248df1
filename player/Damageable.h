// What the player's blows and bullets strike: a character that takes damage. The characters sit
// above the player's layer and implement it, so the weapons find them without knowing them.
#pragma once

namespace dv {
class Transform;
}

namespace Duskvane {

class Damageable {
public:
    /// A blow or projectile from `attackedCharacter` (the player's root, another character, or none).
    virtual void HitDamage(dv::Transform* attackedCharacter, int countDamage) = 0;
    /// Where the struck character stands: its hit effect hangs there.
    virtual dv::Transform& StruckTransform() = 0;
    /// Whether the player's blows hurt it at all; the others take no damage from him.
    virtual bool HurtByPlayer() const = 0;

protected:
    ~Damageable() = default;
};

} // namespace Duskvane
