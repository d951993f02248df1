// The first-person model of a ranged weapon: shots that jam as the weapon wears, spend ammunition
// from the belt, launch a projectile at the animation's launch moment with a spread by the player's
// accuracy, and are followed by a reload (which also clears a jam) and the weapon's pause.
#pragma once

#include "core/MyBehaviour.h"
#include "engine/assets/AssetRef.h"
#include "engine/assets/TypeBuilder.h"

#include <memory>
#include <string>
#include <vector>

namespace dv {
class Animator;
class Renderer;
} // namespace dv

namespace Duskvane {

class RangedWeaponController : public MyBehaviour {
public:
    /// The attack button: refused during the pause, an attack, a fix, or without ammunition; a jammed
    /// weapon is fixed instead; a shot may jam (no ammunition spent).
    void MakeShot();

    bool WeaponBroken() const { return weaponBroken; }
    bool ShotingAnimationPlaying() const { return shotingAnimationPlaying; }
    bool FixingBreak() const { return fixingBreak; }
    float IntervalTimer() const { return *intervalTimer; }

    void OnEnable() override;
    void OnDisable() override;
    static void Reflect(dv::TypeBuilder<RangedWeaponController>& b);

    dv::Handle<dv::Transform> startPivot;  ///< the muzzle
    dv::TemplateRef bullet;                ///< the projectile, with a PlayerBullet
    float normalizedTimeToStartBullet = 0; ///< seconds from the attack's start to the launch
    dv::Handle<dv::Animator> animatorIdle;
    std::vector<dv::Handle<dv::Animator>> animatorsAttack;
    dv::Handle<dv::Renderer> arrowMeshRenderer;
    std::string attackTriggerName;
    bool waitForIdleInsteadTimer = false;
    std::string idleStateName = "Idle";
    float timeOfAttackAnimation = 0.5f;
    bool isAnimatorIdleAtackAnimator = false;
    std::string reloadStateName = "Fix";
    std::string fixStateName; ///< empty: the reload state fixes
    bool needToStartReloadAnimationAfterShot = true;
    float delayBeforeLaunchBulletAudio = 0;
    dv::SoundRef audioClipBeforeLaunchBullet;

private:
    dv::Routine Launch();
    dv::Routine Reload();
    dv::Routine Fix();
    bool FixStatePlaying() const;
    dv::Routine SoundAfter(float seconds, dv::SoundRef sound);
    void StartFix(const std::string& stateName);
    void StartPause();
    bool IdlePlaying() const;
    void SetArrowVisible(bool visible) const;
    void SetBreakMessageVisible(bool visible) const;

    bool shotingAnimationPlaying = false;
    bool weaponBroken = false;
    bool fixingBreak = false;
    std::string fixState; ///< the state the running fix waits out
    /// Shared with the pause routine, which runs on the game manager's object and outlives the model.
    std::shared_ptr<float> intervalTimer = std::make_shared<float>(0.0f);
};

} // namespace Duskvane
