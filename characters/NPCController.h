// The common base of every fighting character that is not the player: identity (its object's name,
// the id of its template "NPC/<id>"), health, blows, enemies and the current target, the corpse it
// leaves, and the building blocks its state machine is made of (search, reach, facing, turning).
// Its AI runs only while the player is within distToAction.
#pragma once

#include "core/DateTime.h"
#include "core/MyBehaviour.h"
#include "engine/assets/AssetRef.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/core/Event.h"
#include "engine/math/Vector3.h"
#include "items/SerializedItem.h"
#include "player/Damageable.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace dv {
class Animator;
class Collider;
class GameObject;
class NavMeshAgent;
class Renderer;
class Transform;
} // namespace dv

namespace Duskvane {

namespace AI {
class State;
}
class SpawnZone;

class NPCController : public MyBehaviour, public Damageable {
public:
    static constexpr float minCorpseItemState = 0.4f, maxCorpseItemState = 0.95f;
    static constexpr const char* corpseLayerName = "Corpse";
    static constexpr const char* aimColliderLayerName = "AimCollider";
    static constexpr float dotToAttack = 0.5f;
    static constexpr float rotationToEnemySpeed = 150;     ///< degrees per second
    static constexpr float minAngleToRotateToEnemy = 0.5f; ///< degrees
    static constexpr float maxDistanceFromSpawnZone = 40;
    static constexpr float maxEnemyTargetDistanceFromSpawnZone = 35;
    static constexpr float distanceToPotentialEnemyToStartAggressionForSpawnZone = 10;
    static constexpr float minTimeEnemyExistanceForSpawnZone = 5; ///< seconds
    static constexpr float minDotToResetEnemyForSpawnZone = 0.6f;
    static constexpr float radiusToIdle = 10;
    static constexpr float distToAction = 50;
    static constexpr float findEnemyInterval = 0.5f; ///< seconds between enemy searches

    /// Called by the death handler with the character that died.
    using DeadHandler = std::function<void(NPCController& sender)>;

    // The state machine's current state, kept by the subclass's context.
    virtual AI::State* CurrentState() const = 0;
    virtual void SetCurrentState(std::shared_ptr<AI::State> state) = 0;
    /// Every collider of the character and its children on the layer "Corpse".
    virtual void SetCorpseLayer();
    /// The floating damage number over the body.
    virtual void CreateHPEffect(int hp);
    /// Closes the eyes; the subclasses add the fall.
    virtual void PlayDeadAnimation();
    /// One footstep of the ground underfoot.
    virtual void PlayStepSfx();

    int Health() const { return health; }
    /// 0 or less stores 0 and makes the character dead.
    void SetHealth(int value);
    /// A blow or projectile from `attackedCharacter` (the player's root, another character, or none).
    void HitDamage(dv::Transform* attackedCharacter, int countDamage) override;
    dv::Transform& StruckTransform() override { return GetTransform(); }
    /// Only a character with the player among its enemies.
    bool HurtByPlayer() const override { return PlayerContainsInEnemiesList(); }
    /// Experience for the player's killing blow, time of death, collider and agent off, corpse layer,
    /// and the zone told once.
    void SetAsDead();
    void PlayDeadSfx();

    // Targets.
    /// The enemy search (at most every findEnemyInterval seconds); true when it chose a target.
    bool SetEnemyTransformIfItsNear();
    void CheckTargetDead();
    void CheckEnemyInSafeZone();
    void ResetEnemyIfSpawnZone();
    bool IsPlayerEnemyTransform() const;
    bool PlayerContainsInEnemiesList() const;

    // Reach, facing and blows.
    bool IsConvergencedToAttack() const;
    bool IsLookingAtEnemy() const;
    void RotateToEnemy();
    void UpdateAttackCapableState();
    void DecreaseHealthOfCurrentEnemy();
    bool IsAttackAnimationPlaying() const;

    /// Switches the agent on when it is off; null (logged) when the character has none.
    dv::NavMeshAgent* NavMeshAgent();
    void SetSpeed(bool run);
    std::optional<dv::Vector3> GetRandomPointAroundOrInSpawnZone() const;
    dv::Vector3 upPosition() const;
    bool IsDistanceToAction() const;
    bool HasSpawnZone() const { return CurrentSpawnZone() != nullptr; }
    SpawnZone* CurrentSpawnZone() const;

    // Animations and sounds.
    void PlayAnimationState(const std::string& stateName);
    void PlayStayAnimation() { PlayAnimationState(stayAnimationName); }
    void PlayRunAnimation() { PlayAnimationState("Run"); }
    void PlayBeforeAttackAnimation() { PlayAnimationState(beforeAttackAnimationName); }
    void PlayAttackAnimation();
    void PlayTargetConvergenceSfx();
    float GetRandomTargetConvergenceSfxInterval() const;
    float GetStepsSfxInterval() const { return isRunning ? stepsSfxRunInterval : stepsSfxWalkInterval; }

    /// Binds the character to a spawn zone and, when given, subscribes the zone's death handler.
    void AddDeadEventFromSpawnArea(DeadHandler spawnArea, int spawnZoneIndex);
    /// Raises the death notice once and forgets its listeners.
    void DeadNPCInSpawnArea();
    void CalculateAggresion();
    /// Limbs free under gravity (agent and animations off), or posed and kinematic.
    void SetRagdollEnabled(bool enabled);

    const std::vector<SerializedItem>& CorpseItemsCurrent() const { return corpseItemsCurrent; }
    void SetCorpseItemsCurrent(std::vector<SerializedItem> items) { corpseItemsCurrent = std::move(items); }
    DateTime TimeOfDead() const { return timeOfDead; }
    void SetTimeOfDead(DateTime time) { timeOfDead = time; }
    int SpawnZoneIndex() const { return spawnZoneIndex; }
    void SetSpawnZoneIndex(int index) { spawnZoneIndex = index; }
    dv::Transform* EnemyTranform() const { return enemyTranform.Get(); }
    /// Who dealt the last blow that hurt it (the player's root, a character), or null.
    dv::Transform* LastHitDamageEntity() const { return lastHitDamageEntity.Get(); }
    void SetEnemyTranform(dv::Transform* target) { enemyTranform = target; }
    int Level() const { return level; }
    const dv::TextureRef& NPCIcon() const { return npcIcon; }
    dv::Transform* AutoRotatePoint() const { return autoRotatePoint.Get(); }
    float AttackAnimationDelayToCauseDamage() const { return attackAnimationDelayToCauseDamage; }
    float DistanceToManualRotationWhenTargetConvergence() const {
        return distanceToManualRotationWhenTargetConvergence;
    }
    dv::Transform* PlayerTransform() const { return playerTransform.Get(); }
    /// The id the character was made from: its object's name.
    const std::string& Id() const;

    void Awake() override;
    void Start() override;
    static void Reflect(dv::TypeBuilder<NPCController>& b);

    // Template data.
    bool canDead = true; ///< false ignores all damage
    int health = 10;
    dv::Handle<dv::NavMeshAgent> npcAgent;
    dv::Handle<dv::Collider> colliderForDialogAndHit;
    dv::Handle<dv::Transform> autoRotatePoint;
    int scoresForKill = 0;
    std::vector<SerializedItem> corpseItemsInitial;
    std::vector<std::string> enemies; ///< ids it fights; "player" for the player
    float aggresionChanse = 0;        ///< 0..1
    int damageFrom = 10, damageTo = 20;
    float distToAttack = 1.5f; ///< from one unit above the feet to the target's position
    float intervalBetweenAttack = 2;
    float attackAnimationDelayToCauseDamage = 0.2f;
    float distanceToManualRotationWhenTargetConvergence = 4;
    dv::TextureRef npcIcon;
    int blendShapeClosedEyesIndex = -1;
    dv::Handle<dv::Renderer> skinnedMeshRenderer;
    dv::Handle<dv::GameObject> shadowProjector;
    int level = 1;
    dv::TemplateRef hpEffect; ///< the floating damage number
    dv::Handle<dv::Animator> npcAnimator;
    std::vector<std::string> attackNames;
    std::string stayAnimationName = "Stay";
    std::string beforeAttackAnimationName;
    std::vector<dv::SoundRef> deadSfx, targetConvergenceSfx;
    float minTargetConvergenceInterval = 2, maxTargetConvergenceInterval = 4;
    float stepsSfxWalkInterval = 0.5f, stepsSfxRunInterval = 0.3f;

    /// After every accepted hit.
    dv::Event<> HitedDamage;

    bool Aggresion = false;    ///< it looks for enemies on its own
    bool CapableAttack = true; ///< the pause between blows is over

protected:
    /// Target bookkeeping the subclasses run every frame before their state step.
    void UpdateCommon();
    /// Checks the template's data once; a problem is logged with the character's id.
    void ValidateTemplate() const;

private:
    dv::Routine AttackCapableAfter(float seconds);
    void PlaySfx(const std::vector<dv::SoundRef>& sounds, bool stopFirst);

    std::vector<SerializedItem> corpseItemsCurrent;
    DateTime timeOfDead;
    int spawnZoneIndex = -1;
    dv::Handle<dv::Transform> enemyTranform;
    dv::Handle<dv::Transform> playerTransform;
    dv::Handle<SpawnZone> currentSpawnZone;
    std::vector<DeadHandler> deadNPCInArea;
    float startSpeed = 0;
    bool isRunning = true;
    dv::Handle<dv::Transform> lastHitDamageEntity;
    bool hasEnemyAttackedFirst = false;
    float timeOfEnemyExistence = 0;
    float timerFindEnemy = 0;
    bool started = false;
};

} // namespace Duskvane
