// A stationary thrower on a fixed post: it turns toward the player or the people it is told to
// attack when they come within reach, and throws projectiles at where they stand. Hidden and idle
// in some story phases, peaceful in others. It does not use the state machine.
#pragma once

#include "core/MyBehaviour.h"
#include "engine/assets/AssetRef.h"
#include "engine/assets/TypeBuilder.h"

#include <string>
#include <vector>

namespace dv {
class Animator;
}

namespace Duskvane {

class SniperController : public MyBehaviour {
public:
    static constexpr float reachCheckInterval = 0.5f; ///< seconds between checks for someone in reach

    dv::Transform* Target() const { return target.Get(); }
    bool EnemyIsNear() const { return enemyIsNear; }

    void Start() override;
    void Update() override;
    static void Reflect(dv::TypeBuilder<SniperController>& b);

    dv::TemplateRef bullet; ///< the projectile, with a SniperBullet
    dv::Handle<dv::Animator> animator;
    std::vector<std::string> enemiesNames; ///< ids of people it attacks besides the player
    std::vector<int> invisiblePhases;      ///< story phase numbers in which it is hidden and idle
    std::vector<int> nonAgresivePhases;    ///< story phase numbers in which it does not attack
    float distanceToAttack = 30;
    float rotationSpeed = 4;                ///< turning rate factor
    float attackAngle = 20;                 ///< full width of the throwing cone, degrees
    float attackInterval = 3;               ///< seconds between throws
    float scatterAngle = 4;                 ///< full width of the random yaw given to a throw, degrees
    float timeStartThrowInAnimation = 0.5f; ///< normalized time of "ThrowBullet" at which it lets go
    dv::Handle<dv::Transform> bullerStartPoint;
    int damageFrom = 5, damageTo = 10;

private:
    dv::Routine CheckReach();
    dv::Routine Throw();
    void CheckTarget();
    void Attack();
    bool InReach(const dv::Transform& other) const;
    bool PhaseIn(const std::vector<int>& phases) const;
    void SetRenderersVisible(bool visible);

    bool enemyIsNear = false;
    dv::Handle<dv::Transform> target;
    dv::Handle<dv::Transform> playerTransform;
    bool intervalBetweenAttackChecked = true;
    float pauseLeft = 0;
    bool hidden = false;
};

} // namespace Duskvane
