/*
 * Keeps one held item and drives its use. Slot changes end in SetActiveWeaponMesh, which removes
 * the old model, stores the new item in switchedItem and spawns its model under the weapon camera;
 * the getters for damage, interval, state and ammunition read that handle and fall back to zero or
 * an empty name when the hands are empty. ActionAttack splits by item type: melee blows are timed,
 * ray-tested and applied here, while other items go to the RangedWeaponController on the model,
 * which calls back for wear and figures.
 */
#include "player/WeaponController.h"

#include "core/AudioManager.h"
#include "core/GameDisplay.h"
#include "core/GameManager.h"
#include "engine/animation/Animator.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/math/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/scene/Templates.h"
#include "items/ItemsManager.h"
#include "items/Melee.h"
#include "items/Ranged.h"
#include "items/Weapon.h"
#include "player/Damageable.h"
#include "player/HitObjectEffect.h"
#include "player/MoveControl.h"
#include "player/PlayerStats.h"
#include "player/RangedWeaponController.h"

#include <algorithm>

namespace Duskvane {

using Behaviour::Inventory::Types::Melee;
using Behaviour::Inventory::Types::Ranged;

void WeaponController::Reflect(dv::TypeBuilder<WeaponController>& b) {
    b.Field("WeaponCamera", &WeaponController::WeaponCamera)
        .Field("hitEffect", &WeaponController::hitEffect)
        .Field("clipsSwing", &WeaponController::clipsSwing)
        .Field("audioClipsHit", &WeaponController::audioClipsHit)
        .Field("axeClipHit", &WeaponController::axeClipHit);
}

namespace {
// An empty list gives null, which PlaySfx skips. The upper bound is exclusive, so three clips give
// index 0, 1 or 2.
std::shared_ptr<const dv::AudioClip> RandomClip(const std::vector<dv::SoundRef>& clips) {
    if (clips.empty()) return nullptr;
    return dv::AudioClip::Find(
        clips[size_t(dv::Random::Global().RangeExclusive(0, int(clips.size())))].Path());
}
void PlaySfx(std::shared_ptr<const dv::AudioClip> clip) {
    if (!clip) return;
    if (AudioManager* audio = AudioManager::Instance()) audio->PlaySFXClip(std::move(clip));
}
} // namespace

void WeaponController::Start() {
    // Swings test only these three layers; a collider on another one neither takes nor stops a
    // blow.
    layerMask = dv::Layers::GetMask({"Default", "Cave", "NPC"});
}

void WeaponController::Update() {
    if (timeNextAttack > 0) {
        timeNextAttack -= dv::Time::DeltaTime();
        // Must land on exactly zero, since MeleeAttack tests for equality: 0.01 left and a 0.016 s
        // frame would leave -0.006 and block further swings.
        if (timeNextAttack <= 0) timeNextAttack = 0;
    }
    dv::Animator* animator = currentWeaponAnimator.Get();
    const MoveControl* move = MoveControl::Instance();
    // Both parameters are written every frame, so a movement type other than Normal or Run clears
    // the two of them.
    if (hasMovementParams && animator && move) {
        animator->SetBool(walkParamName, move->CurrentMovementType() == MoveControl::MovementType::Normal);
        animator->SetBool(runParamName, move->CurrentMovementType() == MoveControl::MovementType::Run);
    }
}

void WeaponController::ActionAttack() {
    // A frozen game, a sleep included, takes no attacks.
    if (GameManager::FreezeGame()) return;
    Item* held = switchedItem.Get();
    if (!held) return;
    if (dynamic_cast<Melee*>(held)) {
        MeleeAttack();
        return;
    }
    dv::GameObject* model = visibleWeapon.Get();
    if (auto* ranged = model ? model->GetComponentInChildren<RangedWeaponController>(true) : nullptr)
        ranged->MakeShot();
    else
        dv::Log::Error("[WeaponController] the model of '", held->ID, "' has no RangedWeaponController");
}

void WeaponController::MeleeAttack() {
    if (timeNextAttack != 0) return;
    const float interval = Interval();
    const PlayerStats* stats = PlayerStats::Instance();
    const float attribute = stats ? float(stats->Interval()) : 0.0f;
    // The attribute trims only an extra half interval: with an interval of 1 s, an attribute of 40
    // gives 1 + 0.5 x 60 / 100 = 1.3 s, 0 gives 1.5 s and 100 gives 1 s. The wait is charged
    // whether or not the swing lands.
    timeNextAttack = interval + interval * 0.5f * (100 - attribute) / 100;
    if (dv::Animator* animator = currentWeaponAnimator.Get()) animator->SetTrigger(attackTriggerName);
    PlaySfx(RandomClip(clipsSwing));

    const dv::Transform* aim = WeaponCamera.Get();
    if (!aim) {
        dv::Log::Error("[WeaponController] no WeaponCamera to aim the swing");
        return;
    }
    const std::optional<dv::RaycastHit> reached = ReachHit(aim->Position(), aim->Forward());
    // A miss ends here: it has cost the wait and the swing sound, but no wear.
    if (!reached) return;
    const dv::RaycastHit& hit = *reached;
    dv::GameObject& struck = hit.collider->GetGameObject();
    // The collider may sit on a child of the character, so the parents are searched too.
    Damageable* character = struck.GetComponentInParent<Damageable>();
    if (character) {
        // Wear weakens the blow: a state of 0.8 and a damage of 30 give 24.
        const int damage = dv::Mathf::RoundToInt(State() * float(Damage()));
        const GameManager* manager = GameManager::Instance();
        character->HitDamage(manager ? manager->GetTransform().Parent() : nullptr, damage);
    }
    // Effect type 0 is for characters and 1 for anything else that was struck.
    CreateHitEffect(character ? 0 : 1, hit.point, &struck.GetTransform());
    const std::string& id = switchedItem->ID;
    // These two weapons use axeClipHit only on a character; against other objects they sound like
    // the rest.
    const bool heavyBlade = character && (id == "MeleeBacksword" || id == "MeleeAxe");
    StartRoutine(HitSoundAfter(RandomClip(heavyBlade ? axeClipHit : audioClipsHit)));
    BreakWeapon();
}

std::optional<dv::RaycastHit> WeaponController::ReachHit(const dv::Vector3& origin,
                                                         const dv::Vector3& direction) const {
    std::vector<dv::RaycastHit> hits =
        dv::Physics::RaycastAll(dv::Ray(origin, direction), distMeleeWeapon, layerMask);
    if (hits.empty()) return std::nullopt;
    // The loop below relies on nearest-first order. A friend at 1.0 and a foe at 1.4 give the foe;
    // with a wall at 1.2 between them the loop stops at the wall, and the friend, as the nearest
    // hit, is returned.
    std::sort(hits.begin(), hits.end(),
              [](const dv::RaycastHit& a, const dv::RaycastHit& b) { return a.distance < b.distance; });
    // In a crowd a friend's shoulder is often nearer than the foe the player swings at; the blow,
    // which would do the friend no harm, goes past him. Anything else in the way stops it.
    for (const dv::RaycastHit& hit : hits) {
        const Damageable* character = hit.collider->GetGameObject().GetComponentInParent<Damageable>();
        if (!character) break;
        if (character->HurtByPlayer()) return hit;
    }
    return hits.front();
}

// Delays only the sound; damage and effect are applied at the moment of the swing. The routine
// holds its own shared pointer, which keeps the clip alive through the wait.
dv::Routine WeaponController::HitSoundAfter(std::shared_ptr<const dv::AudioClip> clip) {
    co_await dv::WaitForSeconds(timeBetweenAttackAndHit);
    PlaySfx(std::move(clip));
}

void WeaponController::CreateHitEffect(int type, const dv::Vector3& position, dv::Transform* parent) const {
    if (hitEffect.Empty()) return;
    dv::GameObject* effect = dv::Templates::Instantiate(hitEffect);
    if (!effect) return;
    if (auto* data = effect->GetComponent<HitObjectEffect>()) data->SetEffectData(type, position, parent);
}

// Shared by melee hits and ranged shots. Each use takes 0.005 to 0.01, so a hundred uses take
// between 0.5 and 1 off the state. The display gets the value read back from the item, not the one
// computed here.
void WeaponController::BreakWeapon() {
    Item* held = switchedItem.Get();
    if (!held) return;
    held->SetState(held->State() - dv::Random::Global().Range(0.005f, 0.01f));
    if (GameDisplay* ui = GameDisplay::Instance()) ui->SetWeaponStateValue(held->State());
}

// A null item, or one that is not a Weapon, casts to null and leaves the hands empty.
void WeaponController::HoldSlotItem(Item* item) {
    auto* weapon = dynamic_cast<Weapon*>(item);
    SetActiveWeaponMesh(weapon);
}

void WeaponController::ChangeSlot() {
    // Also guards the use of items below, as it holds only with an ItemsManager and both slots
    // filled.
    if (!CapableChangeSlot()) return;
    const ItemsManager* items = ItemsManager::Instance();
    Item* first = items->ItemsInInventory.ItemInSlot1.Get();
    Item* held = switchedItem.Get();
    // Slot 1 in hand moves to slot 2; empty hands or any other held item go to slot 1.
    HoldSlotItem(!held || held != first ? first : items->ItemsInInventory.ItemInSlot2.Get());
}

// Index 2 means the second slot and any other value the first. Choosing an empty slot keeps the
// current weapon, but the buttons are refreshed either way.
void WeaponController::SetSlot(int index) {
    const ItemsManager* items = ItemsManager::Instance();
    if (!items) return;
    Item* item =
        index == 2 ? items->ItemsInInventory.ItemInSlot2.Get() : items->ItemsInInventory.ItemInSlot1.Get();
    if (item) HoldSlotItem(item);
    if (GameDisplay* ui = GameDisplay::Instance()) ui->UpdateSlotButtonVisible();
}

// The ranged item's Accuracy serves as an angle of deviation, so a larger value shoots wider.
float WeaponController::DeviationAngle() const {
    const auto* ranged = dynamic_cast<const Ranged*>(switchedItem.Get());
    return ranged ? ranged->Accuracy : 0.0f;
}
float WeaponController::Interval() const {
    const auto* weapon = dynamic_cast<const Weapon*>(switchedItem.Get());
    return weapon ? weapon->Interval : 0.0f;
}
float WeaponController::State() const {
    const Item* held = switchedItem.Get();
    return held ? held->State() : 0.0f;
}
int WeaponController::Damage() const {
    const auto* weapon = dynamic_cast<const Weapon*>(switchedItem.Get());
    return weapon ? weapon->Damage : 0;
}

void WeaponController::Awake() {
    DestroyCurrentWeaponHud(); // a model left in the scene file is not a held weapon
}

// The order matters. The old weapon goes first because its removal also resets switchedItem, and
// the new item is stored before the counter update, which reads its ammunition name through
// AmmoID. A null weapon stops after that, with empty hands and a refreshed counter.
void WeaponController::SetActiveWeaponMesh(Weapon* weapon) {
    DestroyCurrentWeaponHud();
    SetBreakMessageVisible(false);
    switchedItem = dv::Handle<Item>(weapon);
    UpdateAmmoCounter();
    if (!weapon) return;
    // A weapon whose model is unset or does not spawn is still held and still answers the getters;
    // only visibleWeapon and the animator stay empty.
    if (!weapon->weaponModel.Empty()) {
        if (dv::GameObject* model = dv::Templates::Instantiate(weapon->weaponModel, WeaponCamera.Get())) {
            visibleWeapon = model;
            currentWeaponAnimator = model->GetComponentInChildren<dv::Animator>(true);
        }
    }
    hasMovementParams = weapon->HasMovementParams;
    if (GameDisplay* ui = GameDisplay::Instance()) ui->SetWeaponStateValue(weapon->State());
}

void WeaponController::HideWeapon(const Item* item) {
    // Null is ruled out first, because it would otherwise match empty hands.
    if (item && item == switchedItem.Get()) DestroyCurrentWeaponHud();
    SetBreakMessageVisible(false);
    UpdateAmmoCounter();
}

// Lets go of the item without destroying it. The three handles are reset together, so Update and
// the getters do not work with parts of a weapon that is gone.
void WeaponController::DestroyCurrentWeaponHud() {
    if (dv::GameObject* model = visibleWeapon.Get()) dv::GameObject::DestroyImmediate(model);
    visibleWeapon.Reset();
    currentWeaponAnimator.Reset();
    switchedItem.Reset();
}

void WeaponController::UpdateAmmoCounter() {
    if (GameDisplay* ui = GameDisplay::Instance()) ui->UpdateCountAmmo(AmmoID());
}

// Melee items and empty hands give an empty name, which the ammunition counter receives as it is.
std::string WeaponController::AmmoID() const {
    const auto* ranged = dynamic_cast<const Ranged*>(switchedItem.Get());
    return ranged ? ranged->Ammo : std::string();
}

bool WeaponController::CapableChangeSlot() const {
    const ItemsManager* items = ItemsManager::Instance();
    return items && items->ItemsInInventory.ItemInSlot1.Get() && items->ItemsInInventory.ItemInSlot2.Get();
}

// Gives 1 for empty hands as well, so a result of 1 does not prove that the item in slot 1 is
// held.
int WeaponController::CurrentSlot() const {
    const ItemsManager* items = ItemsManager::Instance();
    const Item* held = switchedItem.Get();
    return items && held && items->ItemsInInventory.ItemInSlot2.Get() == held ? 2 : 1;
}

void WeaponController::SetBreakMessageVisible(bool visible) const {
    if (GameDisplay* ui = GameDisplay::Instance()) ui->SetBreakMessageVisible(visible);
}

} // namespace Duskvane
