// The weapon in the player's hands: which of the two slot items is held, its first-person model under
// the weapon camera, and the attack button: a melee swing that hits what lies 1.5 units ahead in the
// centre of the view (going past those the player's blows cannot hurt), or a shot of the ranged model's own
// controller. Blows wear the weapon.
#pragma once

#include "engine/assets/AssetRef.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/core/Object.h"
#include "engine/math/Vector3.h"
#include "engine/physics/RaycastHit.h"
#include "engine/scene/Managers.h"
#include "items/WeaponHolder.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace dv {
class AudioClip;
class Animator;
class GameObject;
class Transform;
} // namespace dv

namespace Duskvane {

class WeaponController : public WeaponHolder {
public:
    static constexpr const char* attackTriggerName = "attack";
    static constexpr const char* walkParamName = "isWalking";
    static constexpr const char* runParamName = "isRunning";
    static constexpr float distMeleeWeapon = 1.5f;
    static constexpr float timeBetweenAttackAndHit = 0.05f; ///< seconds from the swing to its hit sound

    static WeaponController* Instance() { return dv::Managers::Get<WeaponController>(); }

    /// Holds `weapon` (or nothing): replaces the model, hides the jam message, refreshes the ammunition
    /// counter and shows the weapon's condition on the display.
    void SetActiveWeaponMesh(Weapon* weapon) override;
    /// When `item` is the held one: removes the model and holds nothing. Either way hides the jam
    /// message and refreshes the ammunition counter.
    void HideWeapon(const Item* item) override;
    /// Removes the held model (the loader does this before it fills the slots).
    void DestroyCurrentWeaponHud();
    /// The display's counter for the held ranged weapon's ammunition, or empty.
    void UpdateAmmoCounter() override;

    /// The attack button: a swing of a melee weapon, a shot of a ranged one; nothing while the game is
    /// frozen or nothing is held.
    void ActionAttack();
    /// The next of the two filled slots (slot 1 first); only when both hold items.
    void ChangeSlot();
    /// Holds slot 1's or slot 2's item (when filled) and refreshes the slot button.
    void SetSlot(int index);
    /// Wears the held weapon by 0.005 to 0.01 and shows its condition.
    void BreakWeapon();

    /// Seconds until the next swing is allowed; 0 when allowed.
    float TimeNextAttack() const { return timeNextAttack; }
    float DeviationAngle() const;
    float Interval() const;
    float State() const;
    int Damage() const;

    /// ID of the held ranged weapon's ammunition; empty for none.
    std::string AmmoID() const;
    /// Both weapon slots hold items.
    bool CapableChangeSlot() const;
    /// 2 when slot 2 holds the held item, else 1.
    int CurrentSlot() const;
    const Item* SwitchedItem() const { return switchedItem.Get(); }

    void Awake() override;
    void Start() override;
    void Update() override;

    static void Reflect(dv::TypeBuilder<WeaponController>& b);

    // Scene data.
    dv::Handle<dv::Transform> WeaponCamera; ///< parent of the first-person model; aims the swing
    dv::TemplateRef hitEffect;              ///< blood or dust at a hit point (HitObjectEffect)
    std::vector<dv::SoundRef> clipsSwing, audioClipsHit, axeClipHit;

    dv::Handle<dv::GameObject> visibleWeapon; ///< the held weapon's model
    dv::Handle<dv::Animator> currentWeaponAnimator;
    bool hasMovementParams = false;

    /// Blood (type 0) or dust at a hit point, attached to what was hit.
    void CreateHitEffect(int type, const dv::Vector3& position, dv::Transform* parent) const;

private:
    void SetBreakMessageVisible(bool visible) const;
    void MeleeAttack();
    /// What the swing along `direction` strikes within reach, if anything.
    std::optional<dv::RaycastHit> ReachHit(const dv::Vector3& origin, const dv::Vector3& direction) const;
    void HoldSlotItem(Item* item);
    dv::Routine HitSoundAfter(std::shared_ptr<const dv::AudioClip> clip);

    dv::Handle<Item> switchedItem;
    uint32_t layerMask = 0;
    float timeNextAttack = 0;
};

} // namespace Duskvane
