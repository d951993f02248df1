#include "player/WeaponController.h"

#include "engine/animation/Animator.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/scene/Templates.h"
#include "items/ItemsManager.h"
#include "items/Ranged.h"
#include "items/Weapon.h"
#include "ui/GameUIManager.h"

namespace Duskvane {

using Behaviour::Inventory::Types::Ranged;

void WeaponController::Reflect(dv::TypeBuilder<WeaponController>& b) {
    b.Field("WeaponCamera", &WeaponController::WeaponCamera);
}

void WeaponController::Awake() {
    instance = this;
    DestroyCurrentWeaponHud(); // a model left in the scene file is not a held weapon
}

void WeaponController::SetActiveWeaponMesh(Weapon* weapon) {
    DestroyCurrentWeaponHud();
    SetBreakMessageVisible(false);
    switchedItem = dv::Handle<Item>(weapon);
    UpdateAmmoCounter();
    if (!weapon) return;
    if (!weapon->weaponModel.Empty()) {
        if (dv::GameObject* model = dv::Templates::Instantiate(weapon->weaponModel, WeaponCamera.Get())) {
            visibleWeapon = model;
            currentWeaponAnimator = model->GetComponentInChildren<dv::Animator>(true);
        }
    }
    hasMovementParams = weapon->HasMovementParams;
    if (GameUIManager* ui = GameUIManager::Instance()) ui->SetWeaponStateValue(weapon->State());
}

void WeaponController::HideWeapon(const Item* item) {
    if (item && item == switchedItem.Get()) DestroyCurrentWeaponHud();
    SetBreakMessageVisible(false);
    UpdateAmmoCounter();
}

void WeaponController::DestroyCurrentWeaponHud() {
    if (dv::GameObject* model = visibleWeapon.Get()) dv::GameObject::DestroyImmediate(model);
    visibleWeapon.Reset();
    currentWeaponAnimator.Reset();
    switchedItem.Reset();
}

void WeaponController::UpdateAmmoCounter() {
    if (GameUIManager* ui = GameUIManager::Instance()) ui->UpdateCountAmmo(AmmoID());
}

std::string WeaponController::AmmoID() const {
    const auto* ranged = dynamic_cast<const Ranged*>(switchedItem.Get());
    return ranged ? ranged->Ammo : std::string();
}

bool WeaponController::CapableChangeSlot() const {
    const ItemsManager* items = ItemsManager::Instance();
    return items && items->ItemsInInventory.ItemInSlot1.Get() && items->ItemsInInventory.ItemInSlot2.Get();
}

int WeaponController::CurrentSlot() const {
    const ItemsManager* items = ItemsManager::Instance();
    const Item* held = switchedItem.Get();
    return items && held && items->ItemsInInventory.ItemInSlot2.Get() == held ? 2 : 1;
}

void WeaponController::SetBreakMessageVisible(bool visible) const {
    if (GameUIManager* ui = GameUIManager::Instance()) ui->SetBreakMessageVisible(visible);
}

DV_REGISTER_COMPONENT(WeaponController)

} // namespace Duskvane
