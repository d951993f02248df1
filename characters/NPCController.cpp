/*
 * Holds what fighting characters share: health and death, the current target, blows, movement and
 * sounds. The target in enemyTranform ties it together: HitDamage and SetEnemyTransformIfItsNear
 * set it, three checks clear it, and the facing, reach and damage methods read it. A blow runs
 * from DecreaseHealthOfCurrentEnemy to PlayerStats or to the other character's HitDamage, and
 * health of 0 leads to SetAsDead. Derived classes call UpdateCommon in their own Update. Awake
 * must come before SetSpeed, since it records the speed that later speeds are derived from.
 */
#include "characters/NPCController.h"

#include "characters/HPEffect.h"
#include "characters/NPCSpawner.h"
#include "characters/SafeZonesManager.h"
#include "characters/SpawnZone.h"
#include "core/GameManager.h"
#include "engine/animation/Animator.h"
#include "engine/animation/SkinnedBlendShapes.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/math/Random.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Ragdoll.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Templates.h"
#include "player/PlayerStats.h"
#include "world/GameTimeManager.h"
#include "world/StepsSfxBySurfacesManager.h"

namespace Duskvane {

void NPCController::Reflect(dv::TypeBuilder<NPCController>& b) {
    b.Field("canDead", &NPCController::canDead)
        .Field("health", &NPCController::health)
        .Field("npcAgent", &NPCController::npcAgent)
        .Field("colliderForDialogAndHit", &NPCController::colliderForDialogAndHit)
        .Field("autoRotatePoint", &NPCController::autoRotatePoint)
        .Field("scoresForKill", &NPCController::scoresForKill)
        .Field("corpseItemsInitial", &NPCController::corpseItemsInitial)
        .Field("enemies", &NPCController::enemies)
        .Field("aggresionChanse", &NPCController::aggresionChanse)
        .Field("damageFrom", &NPCController::damageFrom)
        .Field("damageTo", &NPCController::damageTo)
        .Field("distToAttack", &NPCController::distToAttack)
        .Field("intervalBetweenAttack", &NPCController::intervalBetweenAttack)
        .Field("attackAnimationDelayToCauseDamage", &NPCController::attackAnimationDelayToCauseDamage)
        .Field("distanceToManualRotationWhenTargetConvergence",
               &NPCController::distanceToManualRotationWhenTargetConvergence)
        .Field("npcIcon", &NPCController::npcIcon)
        .Field("blendShapeClosedEyesIndex", &NPCController::blendShapeClosedEyesIndex)
        .Field("skinnedMeshRenderer", &NPCController::skinnedMeshRenderer)
        .Field("shadowProjector", &NPCController::shadowProjector)
        .Field("level", &NPCController::level)
        .Field("hpEffect", &NPCController::hpEffect)
        .Field("npcAnimator", &NPCController::npcAnimator)
        .Field("attackNames", &NPCController::attackNames)
        .Field("stayAnimationName", &NPCController::stayAnimationName)
        .Field("beforeAttackAnimationName", &NPCController::beforeAttackAnimationName)
        .Field("deadSfx", &NPCController::deadSfx)
        .Field("targetConvergenceSfx", &NPCController::targetConvergenceSfx)
        .Field("minTargetConvergenceInterval", &NPCController::minTargetConvergenceInterval)
        .Field("maxTargetConvergenceInterval", &NPCController::maxTargetConvergenceInterval)
        .Field("stepsSfxWalkInterval", &NPCController::stepsSfxWalkInterval)
        .Field("stepsSfxRunInterval", &NPCController::stepsSfxRunInterval);
}

namespace {

// The player's root is the parent of the GameManager's object, and null without a manager.
// Comparing a target with this pointer is how the code below recognises the player.
dv::Transform* PlayerRoot() {
    GameManager* manager = GameManager::Instance();
    return manager ? manager->GetTransform().Parent() : nullptr;
}

dv::Random& Dice() {
    return dv::Random::Global();
}

} // namespace

const std::string& NPCController::Id() const {
    return GetGameObject().Name();
}

void NPCController::Awake() {
    // The bodies are made kinematic first, so that physics does not collapse a living character
    // before its animation takes over.
    SetRagdollEnabled(false);
    if (!npcAgent) npcAgent = cacheNavMeshAgent();
    if (dv::NavMeshAgent* agent = npcAgent.Get()) {
        // The agent stays off until NavMeshAgent() is called. Its configured speed is saved as the
        // running speed, which is why isRunning starts as true.
        agent->SetEnabled(false);
        startSpeed = agent->speed;
    }
    isRunning = true;
    if (!shadowProjector) {
        for (dv::Transform* child : GetTransform().Children())
            if (child->GetGameObject().Name() == "ShadowProjector") shadowProjector = &child->GetGameObject();
    }
    // Each corpse item gets a random state of its own. With an empty initial list, whatever
    // corpseItemsCurrent already holds is left alone.
    if (!corpseItemsInitial.empty()) {
        corpseItemsCurrent.clear();
        for (const SerializedItem& item : corpseItemsInitial)
            corpseItemsCurrent.push_back(
                {item.ItemNameInResources, Dice().Range(minCorpseItemState, maxCorpseItemState)});
    }
    ValidateTemplate();
}

void NPCController::Start() {
    if (!npcAgent) npcAgent = cacheNavMeshAgent();
    if (dv::NavMeshAgent* agent = npcAgent.Get()) agent->SetEnabled(false);
    playerTransform = PlayerRoot();
    // An index of -1 means no spawn zone. Otherwise the first zone with the same UniqueAreaIndex
    // is taken, and if none matches the character simply has no zone.
    if (spawnZoneIndex != -1) {
        for (SpawnZone* zone : GetGameObject().GetScene().FindObjectsOfType<SpawnZone>()) {
            if (zone->UniqueAreaIndex == spawnZoneIndex) {
                currentSpawnZone = zone;
                break;
            }
        }
    }
    if (!skinnedMeshRenderer)
        skinnedMeshRenderer = GetGameObject().GetComponentInChildren<dv::Renderer>(true);
    started = true;
}

// Reports a badly set up character in the log and lets it carry on. It runs at the end of Awake,
// after the agent has been looked for on the object itself.
void NPCController::ValidateTemplate() const {
    const std::string& id = Id();
    if (!colliderForDialogAndHit)
        dv::Log::Error("character '", id, "': no colliderForDialogAndHit, so nothing can hit or talk to it");
    if (!npcAgent) dv::Log::Error("character '", id, "': no NavMeshAgent, so it cannot move");
    if (!npcAnimator) dv::Log::Error("character '", id, "': no npcAnimator, so it shows no animations");
    if (attackNames.empty()) dv::Log::Error("character '", id, "': no attackNames, so its blows never end");
    if (damageFrom > damageTo)
        dv::Log::Error("character '", id, "': damageFrom ", damageFrom, " is above damageTo ", damageTo);
    if (distToAttack <= 0) dv::Log::Error("character '", id, "': distToAttack must be above 0");
}

void NPCController::UpdateCommon() {
    if (!playerTransform) playerTransform = PlayerRoot();
    // Without a target, both the clock and the struck-first mark are cleared, so the next target
    // starts afresh. ResetEnemyIfSpawnZone depends on the two.
    if (!enemyTranform) {
        hasEnemyAttackedFirst = false;
        timeOfEnemyExistence = 0;
    } else {
        timeOfEnemyExistence += dv::Time::DeltaTime();
    }
}

bool NPCController::IsDistanceToAction() const {
    dv::Transform* player = playerTransform.Get();
    if (!player) player = PlayerRoot();
    return player && dv::Vector3::Distance(player->Position(), GetTransform().Position()) <= distToAction;
}

SpawnZone* NPCController::CurrentSpawnZone() const {
    return currentSpawnZone.Get();
}

// One unit above the object's origin. Reach is measured from here, and damage numbers fall back on
// it.
dv::Vector3 NPCController::upPosition() const {
    return GetTransform().Position() + dv::Vector3::up();
}

// ---- health and death ----

void NPCController::SetHealth(int value) {
    // Unlike HitDamage, this takes no account of canDead and raises no HitedDamage event.
    if (value <= 0) {
        health = 0;
        SetAsDead();
    } else {
        health = value;
    }
}

// Here attackedCharacter is the one who strikes, as the call in DecreaseHealthOfCurrentEnemy
// shows. It may be null: the damage then still lands, but no number appears and no target is
// chosen.
void NPCController::HitDamage(dv::Transform* attackedCharacter, int countDamage) {
    if (health <= 0 || !canDead) return;
    // A striker without an NPCController is taken for the player. Such a blow counts only if this
    // character lists "player" among its enemies, and only such blows show a number.
    if (attackedCharacter && !attackedCharacter->GetGameObject().GetComponent<NPCController>()) {
        if (!PlayerContainsInEnemiesList()) return;
        CreateHPEffect(countDamage);
    }
    // A struck character turns on its striker, even if it was not aggressive before. One that is
    // already after the player keeps that target.
    if (attackedCharacter && !IsPlayerEnemyTransform()) {
        Aggresion = true;
        enemyTranform = attackedCharacter;
    }
    hasEnemyAttackedFirst = true;
    // Must be set before SetAsDead runs, which reads it to decide whether the player earns the
    // score.
    lastHitDamageEntity = attackedCharacter;
    health -= countDamage;
    if (health <= 0) {
        health = 0;
        SetAsDead();
    }
    HitedDamage.Invoke();
}

void NPCController::SetAsDead() {
    dv::Transform* player = PlayerRoot();
    // Only the last striker matters: a character weakened by the player but finished by another
    // gives no score.
    if (player && lastHitDamageEntity.Get() == player) {
        if (PlayerStats* stats = PlayerStats::Instance())
            stats->SetScoresToNextLevel(stats->ScoresToNextLevel() + scoresForKill);
        else
            dv::Log::Error("character '", Id(), "' killed by the player, but the scene has no PlayerStats");
    }
    if (GameTimeManager* clock = GameTimeManager::Instance())
        timeOfDead = clock->GameTime();
    else
        dv::Log::Error("character '", Id(), "' died, but the scene has no GameTimeManager to date it");
    if (dv::Collider* collider = colliderForDialogAndHit.Get()) collider->SetEnabled(false);
    // A corpse's aim collider, grown with the distance, would hide the living behind it from the aim.
    const int aimLayer = dv::Layers::NameToLayer(aimColliderLayerName);
    // The check on aimLayer guards against a missing layer name, which would give a negative
    // index.
    for (dv::Collider* collider : GetGameObject().GetComponentsInChildren<dv::Collider>(true))
        if (aimLayer >= 0 && collider->GetGameObject().Layer() == aimLayer) collider->SetEnabled(false);
    if (dv::NavMeshAgent* agent = npcAgent.Get()) agent->SetEnabled(false);
    if (dv::GameObject* shadow = shadowProjector.Get()) shadow->SetActive(false);
    // Has to follow the loop above: it moves the collider objects to the corpse layer, after which
    // aim colliders could no longer be told apart by theirs.
    SetCorpseLayer();
    DeadNPCInSpawnArea();
}

void NPCController::SetCorpseLayer() {
    const int corpseLayer = dv::Layers::NameToLayer(corpseLayerName);
    if (corpseLayer < 0) {
        dv::Log::Error("no physics layer named '", corpseLayerName, "'");
        return;
    }
    for (dv::Collider* collider : GetGameObject().GetComponentsInChildren<dv::Collider>(true))
        collider->GetGameObject().SetLayer(corpseLayer);
}

// The index is kept even when no handler is given. It has to arrive before Start, which is where
// the index is turned into a zone.
void NPCController::AddDeadEventFromSpawnArea(DeadHandler spawnArea, int index) {
    spawnZoneIndex = index;
    if (spawnArea) deadNPCInArea.push_back(std::move(spawnArea));
}

void NPCController::DeadNPCInSpawnArea() {
    // The list is emptied before the calls, so a handler is told of a death once, and one that
    // registers another handler does not disturb the loop.
    std::vector<DeadHandler> handlers = std::move(deadNPCInArea);
    deadNPCInArea.clear();
    for (DeadHandler& handler : handlers)
        handler(*this);
}

void NPCController::CalculateAggresion() {
    Aggresion = Dice().Value() <= aggresionChanse;
}

void NPCController::SetRagdollEnabled(bool enabled) {
    // The agent and animator would pull the bones against the physics, so they give way first.
    // Turning the ragdoll off does not switch them back on.
    if (enabled) {
        if (dv::NavMeshAgent* agent = npcAgent.Get()) agent->SetEnabled(false);
        if (dv::Animator* animator = npcAnimator.Get()) animator->SetEnabled(false);
    }
    if (auto* ragdoll = GetGameObject().GetComponentInChildren<dv::Ragdoll>(true))
        ragdoll->SetRagdollActive(enabled);
    for (dv::Rigidbody* body : GetGameObject().GetComponentsInChildren<dv::Rigidbody>(true)) {
        // Off means that the bodies follow the animation, without gravity or turning of their own;
        // on hands them to the physics and wakes them, since a sleeping body would hang in its
        // pose.
        body->isKinematic = !enabled;
        body->freezeRotation = !enabled;
        body->useGravity = enabled;
        if (enabled) body->WakeUp();
    }
}

// ---- targets ----

bool NPCController::PlayerContainsInEnemiesList() const {
    return std::find(enemies.begin(), enemies.end(), "player") != enemies.end();
}

bool NPCController::IsPlayerEnemyTransform() const {
    dv::Transform* target = enemyTranform.Get();
    return target && target == PlayerRoot();
}

void NPCController::CheckTargetDead() {
    dv::Transform* target = enemyTranform.Get();
    if (!target) return;
    // A target without an NPCController, such as the player, is not dropped here.
    if (const NPCController* character = target->GetGameObject().GetComponent<NPCController>())
        if (character->Health() <= 0) enemyTranform.Reset();
}

void NPCController::CheckEnemyInSafeZone() {
    // Shelter protects the player alone; other targets are kept wherever they stand.
    if (IsPlayerEnemyTransform() && SafeZonesManager::PlayerInSafeZone()) enemyTranform.Reset();
}

void NPCController::ResetEnemyIfSpawnZone() {
    dv::Transform* target = enemyTranform.Get();
    SpawnZone* zone = currentSpawnZone.Get();
    // The chase goes on while there is no zone, while the enemy struck first, or until the target
    // has been held for the minimum time.
    if (!target || !zone || hasEnemyAttackedFirst || timeOfEnemyExistence < minTimeEnemyExistanceForSpawnZone)
        return;
    const dv::Vector3 own = GetTransform().Position();
    const dv::Vector3 towardUs = (own - target->Position()).Normalized();
    // 1 means the target looks straight at this character, 0 that it stands side on and -1 that it
    // has its back turned. A low value together with too great a distance from the zone ends the
    // chase.
    const float facing = dv::Vector3::Dot(target->Forward(), towardUs);
    if (facing < minDotToResetEnemyForSpawnZone &&
        dv::Vector3::Distance(own, zone->GetTransform().Position()) > maxDistanceFromSpawnZone)
        enemyTranform.Reset();
}

bool NPCController::SetEnemyTransformIfItsNear() {
    if (!Aggresion) return false;
    // The timer grows by one frame's time per call, so this is meant to be called every frame. The
    // search, which goes through the spawner, runs only when the interval has been passed.
    if (timerFindEnemy <= findEnemyInterval) {
        timerFindEnemy += dv::Time::DeltaTime();
        return false;
    }
    timerFindEnemy = 0;
    NPCSpawner* spawner = NPCSpawner::Instance();
    if (!spawner) {
        dv::Log::Error("character '", Id(), "' looks for enemies, but the scene has no NPCSpawner");
        return false;
    }
    const dv::Vector3 own = GetTransform().Position();
    std::vector<dv::Transform*> candidates = spawner->GetEnemyPositions(own, enemies, distToAction);
    if (SpawnZone* zone = currentSpawnZone.Get()) {
        const dv::Vector3 centre = zone->GetTransform().Position();
        dv::Transform* player = PlayerRoot();
        std::erase_if(candidates, [&](dv::Transform* candidate) {
            // With a zone, a candidate is dropped if it is sheltered or far from the zone's
            // centre, unless it is close to this character. Closeness thus outweighs both, even
            // for a player in a safe zone.
            const bool farOrSheltered =
                (candidate == player && SafeZonesManager::PlayerInSafeZone()) ||
                dv::Vector3::Distance(candidate->Position(), centre) > maxEnemyTargetDistanceFromSpawnZone;
            return farOrSheltered && dv::Vector3::Distance(candidate->Position(), own) >
                                         distanceToPotentialEnemyToStartAggressionForSpawnZone;
        });
    }
    if (candidates.empty()) return false;
    enemyTranform = candidates[size_t(Dice().RangeExclusive(0, int(candidates.size())))];
    return true;
}

// ---- reach, facing, blows ----

bool NPCController::IsLookingAtEnemy() const {
    dv::Transform* target = enemyTranform.Get();
    if (!target) return false;
    const dv::Vector3 to = (target->Position() - GetTransform().Position()).Normalized();
    // The dot product of two unit vectors is the cosine of the angle between them: 1 is dead ahead
    // and 0 is a right angle. A larger dotToAttack therefore means a narrower cone.
    return dv::Vector3::Dot(GetTransform().Forward(), to) >= dotToAttack;
}

bool NPCController::IsConvergencedToAttack() const {
    dv::Transform* target = enemyTranform.Get();
    // The distance runs from a point one unit up to the target's origin. A target 2 units away on
    // level ground measures about 2.24, so distToAttack has to leave room for that.
    return target && dv::Vector3::Distance(upPosition(), target->Position()) <= distToAttack &&
           IsLookingAtEnemy();
}

void NPCController::RotateToEnemy() {
    dv::Transform* target = enemyTranform.Get();
    if (!target) return;
    // Turned about the vertical only: a target on a slope must not tip the body over.
    dv::Vector3 to = target->Position() - GetTransform().Position();
    to.y = 0;
    // With the target directly above, below or on the same spot there is no heading to turn to.
    if (to.SqrMagnitude() < 1e-8f) return;
    const dv::Quaternion wanted = dv::Quaternion::LookRotation(to, dv::Vector3::up());
    const dv::Quaternion present = GetTransform().Rotation();
    // DeltaAngle takes the short way round the circle: from 350 to 10 degrees is 20, not -340.
    // Differences under the minimum are left, which keeps the body from twitching about its aim.
    const float yawDifference = dv::Mathf::DeltaAngle(present.EulerAngles().y, wanted.EulerAngles().y);
    if (std::abs(yawDifference) < minAngleToRotateToEnemy) return;
    GetTransform().SetRotation(
        dv::Quaternion::RotateTowards(present, wanted, rotationToEnemySpeed * dv::Time::DeltaTime()));
}

void NPCController::UpdateAttackCapableState() {
    // The flag falls at once and the routine raises it again, so the interval is counted from this
    // call.
    CapableAttack = false;
    StartRoutine(AttackCapableAfter(intervalBetweenAttack));
}

dv::Routine NPCController::AttackCapableAfter(float seconds) {
    co_await dv::WaitForSeconds(seconds);
    CapableAttack = true;
}

void NPCController::DecreaseHealthOfCurrentEnemy() {
    dv::Transform* target = enemyTranform.Get();
    if (!target) return;
    // Both ends are included: damageFrom 5 and damageTo 8 can deal 5, 6, 7 or 8.
    const int damage = Dice().RangeInclusive(damageFrom, damageTo);
    if (target == PlayerRoot()) {
        if (PlayerStats* stats = PlayerStats::Instance())
            stats->HitDamage(damage);
        else
            dv::Log::Error("character '", Id(), "' strikes the player, but the scene has no PlayerStats");
    } else if (NPCController* character = target->GetGameObject().GetComponent<NPCController>()) {
        // Passes its own transform as the striker, which lets the victim turn on it.
        character->HitDamage(&GetTransform(), damage);
    }
}

bool NPCController::IsAttackAnimationPlaying() const {
    const dv::Animator* animator = npcAnimator.Get();
    if (!animator) return false;
    // Compares the state on layer 0 with the attack names, so a blow counts as over when the
    // animator moves to a state outside that list.
    const std::string playing = animator->GetCurrentStateInfo(0).name;
    return std::find(attackNames.begin(), attackNames.end(), playing) != attackNames.end();
}

// ---- movement ----

dv::NavMeshAgent* NPCController::NavMeshAgent() {
    // Asking for the agent also switches it on. Code that must leave a disabled agent alone, as on
    // death, goes through npcAgent instead.
    dv::NavMeshAgent* agent = npcAgent.Get();
    if (!agent) return nullptr;
    if (!agent->Enabled()) agent->SetEnabled(true);
    return agent;
}

void NPCController::SetSpeed(bool run) {
    // Walking is half the saved speed: 3.5 becomes 1.75. Working from startSpeed rather than the
    // present speed keeps repeated calls from halving it again.
    if (dv::NavMeshAgent* agent = npcAgent.Get()) agent->speed = run ? startSpeed : startSpeed * 0.5f;
    isRunning = run;
}

std::optional<dv::Vector3> NPCController::GetRandomPointAroundOrInSpawnZone() const {
    if (const SpawnZone* zone = currentSpawnZone.Get()) return zone->RandomPosition();
    // The circle's second coordinate becomes z, so the point is spread over the ground at the
    // character's own height. It is then moved onto the navigation mesh, and the result is empty
    // if that finds no place.
    const dv::Vector2 offset = Dice().InsideUnitCircle() * radiusToIdle;
    const dv::Vector3 around = GetTransform().Position() + dv::Vector3(offset.x, 0, offset.y);
    dv::NavMeshHit hit;
    if (!dv::NavMesh::SamplePosition(around, hit)) return std::nullopt;
    return hit.position;
}

// ---- animations and sounds ----

void NPCController::PlayAnimationState(const std::string& stateName) {
    dv::Animator* animator = npcAnimator.Get();
    if (!animator || stateName.empty()) return;
    // A state already playing is left to run on, so calling this each frame does not hold the
    // animation at its first moment.
    if (animator->GetCurrentStateInfo(0).name == stateName) return;
    animator->Play(stateName, 0);
}

void NPCController::PlayAttackAnimation() {
    if (attackNames.empty()) return;
    PlayAnimationState(attackNames[size_t(Dice().RangeExclusive(0, int(attackNames.size())))]);
}

void NPCController::PlayDeadAnimation() {
    // A negative index marks a model without a closed-eyes shape; otherwise the shape is set to
    // its full weight of 100.
    if (blendShapeClosedEyesIndex < 0) return;
    if (auto* shapes = GetGameObject().GetComponentInChildren<dv::SkinnedBlendShapes>(true))
        shapes->SetBlendShapeWeight(blendShapeClosedEyesIndex, 100);
}

void NPCController::PlaySfx(const std::vector<dv::SoundRef>& sounds, bool stopFirst) {
    dv::AudioSource* source = cacheAudioSource();
    if (!source) return;
    // Comes before the check for an empty list, so a character without death sounds still falls
    // silent when it dies.
    if (stopFirst) source->Stop();
    if (sounds.empty()) return;
    const dv::SoundRef& pick = sounds[size_t(Dice().RangeExclusive(0, int(sounds.size())))];
    if (auto clip = dv::AudioClip::Get(pick.Path())) source->PlayOneShot(clip);
}

void NPCController::PlayDeadSfx() {
    PlaySfx(deadSfx, true);
}

void NPCController::PlayTargetConvergenceSfx() {
    PlaySfx(targetConvergenceSfx, false);
}

float NPCController::GetRandomTargetConvergenceSfxInterval() const {
    return Dice().Range(minTargetConvergenceInterval, maxTargetConvergenceInterval);
}

void NPCController::PlayStepSfx() {
    dv::AudioSource* source = cacheAudioSource();
    Level::StepsSfxBySurfacesManager* surfaces = Level::StepsSfxBySurfacesManager::Instance();
    if (!source || !surfaces) return;
    // The clip depends on the ground at the character's present position; a surface without a clip
    // makes no sound.
    if (auto clip = surfaces->GetClipForCurrentSurface(GetTransform().Position())) source->PlayOneShot(clip);
}

void NPCController::CreateHPEffect(int hp) {
    if (hpEffect.Empty()) return;
    dv::Vector3 at = upPosition();
    // The centre of the rendered body follows its pose better than the fixed point above the
    // origin, which serves when there is no renderer.
    if (const dv::Renderer* body = skinnedMeshRenderer.Get()) at = body->Bounds().center;
    dv::GameObject* effect = dv::Templates::Instantiate(hpEffect);
    if (!effect) return;
    if (auto* number = effect->GetComponentInChildren<NPC::HPEffect>(true))
        number->Init(hp, at, GetTransform().EulerAngles());
}

} // namespace Duskvane
