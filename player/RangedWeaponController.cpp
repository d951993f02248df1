/*
 * Runs a shot as a chain of routines. MakeShot passes its gates, takes the ammunition and starts
 * Launch, which waits for the launch moment, instantiates the projectile and ends the attack;
 * Reload waits for that end and hands over to Fix. Two flags and a timer keep the steps apart:
 * shotingAnimationPlaying covers Launch, fixingBreak covers Fix, and intervalTimer is above zero
 * while the pause counts. The ammunition name, state, damage and deviation come from
 * WeaponController, so the held item must be set there before a shot.
 */
#include "player/RangedWeaponController.h"

#include "core/AudioManager.h"
#include "core/GameDisplay.h"
#include "core/GameManager.h"
#include "engine/animation/Animator.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/math/Random.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Templates.h"
#include "items/ItemsManager.h"
#include "items/Ranged.h"
#include "player/PlayerBullet.h"
#include "player/PlayerStats.h"
#include "player/WeaponController.h"

namespace Duskvane {

void RangedWeaponController::Reflect(dv::TypeBuilder<RangedWeaponController>& b) {
    b.Field("startPivot", &RangedWeaponController::startPivot)
        .Field("bullet", &RangedWeaponController::bullet)
        .Field("normalizedTimeToStartBullet", &RangedWeaponController::normalizedTimeToStartBullet)
        .Field("animatorIdle", &RangedWeaponController::animatorIdle)
        .Field("animatorsAttack", &RangedWeaponController::animatorsAttack)
        .Field("arrowMeshRenderer", &RangedWeaponController::arrowMeshRenderer)
        .Field("attackTriggerName", &RangedWeaponController::attackTriggerName)
        .Field("waitForIdleInsteadTimer", &RangedWeaponController::waitForIdleInsteadTimer)
        .Field("idleStateName", &RangedWeaponController::idleStateName)
        .Field("timeOfAttackAnimation", &RangedWeaponController::timeOfAttackAnimation)
        .Field("isAnimatorIdleAtackAnimator", &RangedWeaponController::isAnimatorIdleAtackAnimator)
        .Field("reloadStateName", &RangedWeaponController::reloadStateName)
        .Field("fixStateName", &RangedWeaponController::fixStateName)
        .Field("needToStartReloadAnimationAfterShot",
               &RangedWeaponController::needToStartReloadAnimationAfterShot)
        .Field("delayBeforeLaunchBulletAudio", &RangedWeaponController::delayBeforeLaunchBulletAudio)
        .Field("audioClipBeforeLaunchBullet", &RangedWeaponController::audioClipBeforeLaunchBullet);
}

namespace {
void PlaySound(const dv::SoundRef& sound) {
    if (sound.Empty()) return;
    auto clip = dv::AudioClip::Find(sound.Path());
    AudioManager* audio = AudioManager::Instance();
    if (clip && audio) audio->PlaySFXClip(std::move(clip));
}

// Runs on the game manager's object, so putting the weapon away does not stop the pause.
dv::Routine CountPause(std::shared_ptr<float> timer, float interval) {
    // Counts up and then drops back to zero, which MakeShot reads as ready. With an interval of 1
    // s and frames of 0.4 s the timer goes 0.4, 0.8, 1.2 and, a frame later, 0. An interval of 0
    // skips the loop and gives no pause.
    while (*timer < interval) {
        *timer += dv::Time::DeltaTime();
        co_await dv::WaitNextFrame();
    }
    *timer = 0;
}
} // namespace

void RangedWeaponController::OnEnable() {
    // A jam outlives putting the weapon away, so its message has to come back with the model.
    SetBreakMessageVisible(weaponBroken);
    SetArrowVisible(false);
}

// Launch and Fix do not run on once the weapon is put away, so they cannot clear their own flags;
// left set, the flags would refuse later shots. weaponBroken is kept, so an interrupted fix has to
// be started again.
void RangedWeaponController::OnDisable() {
    shotingAnimationPlaying = false;
    fixingBreak = false;
}

void RangedWeaponController::MakeShot() {
    if (*intervalTimer > 0 || shotingAnimationPlaying || fixingBreak) return;
    WeaponController* weapons = WeaponController::Instance();
    ItemsManager* items = ItemsManager::Instance();
    if (!weapons || !items) return;
    const std::string ammo = weapons->AmmoID();
    // Tested before the jam, so a jammed weapon is not fixed with an empty belt either.
    if (items->GetCountAmmoOnBelt(ammo) <= 0) return;
    if (weaponBroken) {
        StartFix(fixStateName.empty() ? reloadStateName : fixStateName);
        return;
    }
    // Strictly below, so that a weapon in perfect condition never jams.
    if (dv::Random::Global().Value() < (1 - weapons->State()) * 0.5f) {
        // A state of 0.6 jams with a chance of (1 - 0.6) x 0.5 = 0.2, a state of 0 with one half.
        // The return comes before wear and ammunition are charged, and the next press goes to the
        // fix above.
        weaponBroken = true;
        SetBreakMessageVisible(true);
        return;
    }
    weapons->BreakWeapon();
    // Separate attack animators take over for the shot; the idle one stays off until Launch
    // switches it back on.
    if (!animatorsAttack.empty())
        if (dv::Animator* idle = animatorIdle.Get()) idle->SetEnabled(false);
    // Must be set before the routines start: Reload waits on this flag and would otherwise play
    // its animation over the shot.
    shotingAnimationPlaying = true;
    items->RemoveOneAmmo(ammo);
    if (!audioClipBeforeLaunchBullet.Empty())
        StartRoutine(SoundAfter(delayBeforeLaunchBulletAudio, audioClipBeforeLaunchBullet));
    if (animatorsAttack.empty()) {
        if (dv::Animator* idle = animatorIdle.Get()) {
            if (attackTriggerName.empty())
                idle->Play("Attack");
            else
                idle->SetTrigger(attackTriggerName);
        }
    } else {
        for (const auto& attack : animatorsAttack)
            if (dv::Animator* animator = attack.Get()) animator->Play("Attack");
    }
    StartRoutine(Launch());
    if (needToStartReloadAnimationAfterShot) StartRoutine(Reload());
}

// Takes the sound by value, because it is read only after the wait.
dv::Routine RangedWeaponController::SoundAfter(float seconds, dv::SoundRef sound) {
    co_await dv::WaitForSeconds(seconds);
    PlaySound(sound);
}

bool RangedWeaponController::IdlePlaying() const {
    const dv::Animator* idle = animatorIdle.Get();
    return idle && idle->IsInState(idleStateName);
}

dv::Routine RangedWeaponController::Launch() {
    // In this mode the animator is the clock: leaving the idle state marks the start of the attack
    // here, and coming back to it marks the end below.
    if (waitForIdleInsteadTimer) co_await dv::WaitWhile([this] { return IdlePlaying(); });
    SetArrowVisible(true);
    co_await dv::WaitForSeconds(normalizedTimeToStartBullet);
    SetArrowVisible(false);
    if (WeaponController* weapons = WeaponController::Instance()) {
        const auto* ranged =
            dynamic_cast<const Behaviour::Inventory::Types::Ranged*>(weapons->SwitchedItem());
        if (ranged) PlaySound(ranged->GetRandomClip());
        const PlayerStats* stats = PlayerStats::Instance();
        const float accuracy = stats ? float(stats->Accuracy) : 0.0f;
        // Accuracy narrows the weapon's deviation: 4 degrees at accuracy 75 leave 4 x 25 / 100 =
        // 1, so each axis is drawn from -1 to 1. Without PlayerStats the full deviation applies.
        const float spread = weapons->DeviationAngle() * (100 - accuracy) / 100;
        dv::Random& dice = dv::Random::Global();
        if (dv::Transform* pivot = startPivot.Get()) {
            // Turns the pivot itself, so the world rotation read below already carries the spread.
            // The rotation is set afresh, not added, so one shot's spread does not build on the
            // last.
            pivot->SetLocalRotation(
                dv::Quaternion::Euler(dice.Range(-spread, spread), dice.Range(-spread, spread), 0));
            if (dv::GameObject* shot =
                    dv::Templates::Instantiate(bullet.Path(), pivot->Position(), pivot->Rotation()))
                if (auto* projectile = shot->GetComponent<PlayerBullet>())
                    projectile->Damage = weapons->Damage();
        } else {
            dv::Log::Error("[RangedWeaponController] ", GetGameObject().Name(),
                           " has no startPivot to shoot from");
        }
    }
    if (waitForIdleInsteadTimer) {
        // Here the pause runs alongside the rest of the animation, while the timed branch starts
        // it only afterwards: a 0.5 s animation and a 1 s interval hold the next shot back for at
        // least 1.5 s after the launch.
        StartPause();
        co_await dv::WaitUntil([this] { return IdlePlaying(); });
    } else {
        co_await dv::WaitForSeconds(timeOfAttackAnimation);
        StartPause();
    }
    if (!animatorsAttack.empty())
        if (dv::Animator* idle = animatorIdle.Get()) idle->SetEnabled(true);
    // Cleared last, since this is what lets Reload go on.
    shotingAnimationPlaying = false;
}

void RangedWeaponController::StartPause() {
    // A nonzero timer means a count is already under way; a second one on the same float would
    // advance it twice a frame.
    if (*intervalTimer != 0) return;
    GameManager* manager = GameManager::Instance();
    const WeaponController* weapons = WeaponController::Instance();
    if (!manager || !weapons) return;
    manager->StartRoutine(CountPause(intervalTimer, weapons->Interval()));
}

dv::Routine RangedWeaponController::Reload() {
    co_await dv::WaitWhile([this] { return shotingAnimationPlaying; });
    StartFix(reloadStateName);
}

void RangedWeaponController::StartFix(const std::string& stateName) {
    // One fix at a time: fixState is shared, so a second start would change the state the running
    // routine is waiting on.
    if (fixingBreak) return;
    fixingBreak = true;
    fixState = stateName;
    StartRoutine(Fix());
}

dv::Routine RangedWeaponController::Fix() {
    if (dv::Animator* idle = animatorIdle.Get()) idle->Play(fixState);
    // Gives the animator a frame to enter the state; otherwise the test below could fail at once
    // and end the fix before it showed.
    co_await dv::WaitNextFrame();
    co_await dv::WaitWhile([this] { return FixStatePlaying(); });
    SetBreakMessageVisible(false);
    weaponBroken = false;
    fixingBreak = false;
}

// False without an animator, so the fix then ends right after its one-frame wait.
bool RangedWeaponController::FixStatePlaying() const {
    const dv::Animator* idle = animatorIdle.Get();
    return idle && idle->IsInState(fixState);
}

void RangedWeaponController::SetArrowVisible(bool visible) const {
    if (dv::Renderer* arrow = arrowMeshRenderer.Get()) arrow->SetEnabled(visible);
}

void RangedWeaponController::SetBreakMessageVisible(bool visible) const {
    if (GameDisplay* ui = GameDisplay::Instance()) ui->SetBreakMessageVisible(visible);
}

} // namespace Duskvane
