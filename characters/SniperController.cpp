/*
 * Lets a stationary shooter pick a target in reach, turn to it and throw bullets at intervals.
 * CheckReach polls at intervals whether anyone is near and sets enemyIsNear; Update does the
 * costlier choice of target and the attack only while that flag is up. CheckTarget fills target,
 * Attack turns towards it and starts Throw, and Throw releases the bullet at the right moment of
 * the animation. The story phase can hide the shooter or keep it from attacking.
 */
#include "characters/SniperController.h"

#include "characters/PeopleController.h"
#include "characters/SniperBullet.h"
#include "core/GameManager.h"
#include "core/StoryPhase.h"
#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/math/Random.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Templates.h"

#include <algorithm>

namespace Duskvane {

void SniperController::Reflect(dv::TypeBuilder<SniperController>& b) {
    b.Field("bullet", &SniperController::bullet)
        .Field("animator", &SniperController::animator)
        .Field("enemiesNames", &SniperController::enemiesNames)
        .Field("invisiblePhases", &SniperController::invisiblePhases)
        .Field("nonAgresivePhases", &SniperController::nonAgresivePhases)
        .Field("distanceToAttack", &SniperController::distanceToAttack)
        .Field("rotationSpeed", &SniperController::rotationSpeed)
        .Field("attackAngle", &SniperController::attackAngle)
        .Field("attackInterval", &SniperController::attackInterval)
        .Field("scatterAngle", &SniperController::scatterAngle)
        .Field("timeStartThrowInAnimation", &SniperController::timeStartThrowInAnimation)
        .Field("bullerStartPoint", &SniperController::bullerStartPoint)
        .Field("damageFrom", &SniperController::damageFrom)
        .Field("damageTo", &SniperController::damageTo);
}

namespace {
bool Listed(const std::vector<std::string>& names, const std::string& id) {
    return std::find(names.begin(), names.end(), id) != names.end();
}
// Degrees about the vertical axis, 0 along +z and 90 along +x: a target offset by (1, 0, 1) gives
// 45. Height plays no part.
float YawTo(const dv::Vector3& from, const dv::Vector3& to) {
    const dv::Vector3 d = to - from;
    return std::atan2(d.x, d.z) * dv::Mathf::Rad2Deg;
}
} // namespace

void SniperController::Start() {
    if (GameManager* manager = GameManager::Instance()) playerTransform = manager->GetTransform().Parent();
    StartRoutine(CheckReach());
}

// Measured in all three axes, so height counts too; a target exactly at distanceToAttack is in
// reach.
bool SniperController::InReach(const dv::Transform& other) const {
    return dv::Vector3::Distance(other.Position(), GetTransform().Position()) <= distanceToAttack;
}

dv::Routine SniperController::CheckReach() {
    while (true) {
        // The player is tested first, which spares the search through the scene's people when the
        // player is already near. Only distance counts here; whether a person is alive is left to
        // CheckTarget.
        bool near = playerTransform && InReach(*playerTransform);
        if (!near) {
            for (PeopleController* person :
                 GetGameObject().GetScene().FindObjectsOfType<PeopleController>()) {
                if (Listed(enemiesNames, person->Id()) && InReach(person->GetTransform())) {
                    near = true;
                    break;
                }
            }
        }
        enemyIsNear = near;
        co_await dv::WaitForSeconds(reachCheckInterval);
    }
}

// Without a current story phase no list matches, so the shooter is then visible and may attack.
bool SniperController::PhaseIn(const std::vector<int>& phases) const {
    const std::optional<StoryPhase> phase = StoryProgress::CurrentPhase();
    return phase && std::find(phases.begin(), phases.end(), int(*phase)) != phases.end();
}

void SniperController::SetRenderersVisible(bool visible) {
    // Update calls this each frame; the renderers are looked up and switched only when the
    // visibility really changes.
    if (hidden == !visible) return;
    hidden = !visible;
    for (dv::Renderer* renderer : GetGameObject().GetComponentsInChildren<dv::Renderer>(true))
        renderer->SetEnabled(visible);
}

void SniperController::Update() {
    // Counted down before the phase checks, so the pause between throws also runs out while the
    // shooter is hidden or peaceful.
    if (!intervalBetweenAttackChecked) {
        pauseLeft -= dv::Time::DeltaTime();
        if (pauseLeft <= 0) intervalBetweenAttackChecked = true;
    }
    if (PhaseIn(invisiblePhases)) {
        SetRenderersVisible(false);
        return;
    }
    SetRenderersVisible(true);
    if (PhaseIn(nonAgresivePhases) || !enemyIsNear) return;
    CheckTarget();
    Attack();
}

// Keeps the present target while it is in reach and alive, so the shooter does not switch between
// enemies. Otherwise it draws a new one from the player and the living listed people in reach.
void SniperController::CheckTarget() {
    if (dv::Transform* current = target.Get()) {
        const NPCController* character = current->GetGameObject().GetComponent<NPCController>();
        // A target without an NPCController has no health to ask for here and is judged by
        // distance alone.
        if (InReach(*current) && (!character || character->Health() > 0)) return;
    }
    std::vector<dv::Transform*> candidates;
    if (playerTransform && InReach(*playerTransform)) candidates.push_back(playerTransform.Get());
    for (PeopleController* person : GetGameObject().GetScene().FindObjectsOfType<PeopleController>())
        if (person->Health() > 0 && Listed(enemiesNames, person->Id()) && InReach(person->GetTransform()))
            candidates.push_back(&person->GetTransform());
    if (candidates.empty()) {
        target.Reset();
        // Stops this search on the following frames until CheckReach finds someone near again.
        enemyIsNear = false;
        return;
    }
    // The upper bound is excluded: three candidates give index 0, 1 or 2 with equal chance, the
    // player being one candidate like the others.
    target = candidates[size_t(dv::Random::Global().RangeExclusive(0, int(candidates.size())))];
}

void SniperController::Attack() {
    dv::Transform* aim = target.Get();
    if (!aim) return;
    dv::Transform& transform = GetTransform();
    const float wantedYaw = YawTo(transform.Position(), aim->Position());
    const dv::Quaternion turned =
        dv::Quaternion::Slerp(transform.Rotation(), dv::Quaternion::Euler(0, wantedYaw, 0),
                              dv::Mathf::Clamp01(dv::Time::DeltaTime() * rotationSpeed));
    // Only the yaw is kept, so the figure stays upright however high or low its target is.
    transform.SetRotation(dv::Quaternion::Euler(0, turned.EulerAngles().y, 0));
    if (!intervalBetweenAttackChecked) return;
    // attackAngle is the whole width of the cone: 20 allows 10 degrees to either side. DeltaAngle
    // takes the short way round, so 355 and 5 differ by 10, not 350.
    if (std::abs(dv::Mathf::DeltaAngle(transform.EulerAngles().y, wantedYaw)) > attackAngle / 2) return;
    intervalBetweenAttackChecked = false;
    // The pause runs from the start of the throw, so the time the animation takes before the
    // release is part of it.
    pauseLeft = attackInterval;
    StartRoutine(Throw());
}

dv::Routine SniperController::Throw() {
    if (dv::Animator* anim = animator.Get()) {
        anim->Play("ThrowBullet", 0, 0);
        // Until the moment of letting go; a throw the animator left early lets go at once.
        co_await dv::WaitUntil([this] {
            // Looked up anew at each check, as the animator may go away during the wait. Without
            // one the throw goes on at once.
            const dv::Animator* a = animator.Get();
            if (!a || !a->IsInState("ThrowBullet")) return true;
            return a->GetCurrentStateInfo(0).normalizedTime >= timeStartThrowInAnimation;
        });
    }
    // Read only after the wait, since Update may have changed or dropped the target meanwhile;
    // with none left no bullet is made.
    dv::Transform* aim = target.Get();
    if (!aim) co_return;
    const dv::Transform* start = bullerStartPoint.Get();
    const dv::Vector3 from = start ? start->Position() : GetTransform().Position() + dv::Vector3::up();
    // A character's position is its feet, where a throw would strike the ground first: aim at its body.
    const NPCController* character = aim->GetGameObject().GetComponent<NPCController>();
    const dv::Vector3 aimPoint = character ? character->upPosition() : aim->Position();
    const dv::Vector3 toward = aimPoint - from;
    dv::Random& dice = dv::Random::Global();
    const dv::Quaternion rotation =
        (toward.SqrMagnitude() > 1e-8f ? dv::Quaternion::LookRotation(toward) : GetTransform().Rotation()) *
        dv::Quaternion::Euler(0, dice.Range(-scatterAngle / 2, scatterAngle / 2), 0);
    dv::GameObject* thrown = dv::Templates::Instantiate(bullet.Path(), from, rotation);
    if (!thrown) co_return;
    if (auto* projectile = thrown->GetComponent<SniperBullet>()) {
        // A copy of the point at the moment of release: the bullet does not follow a target that
        // moves on afterwards.
        projectile->BulletTarget = aimPoint;
        // Drawn anew for each bullet with both ends included: 5 to 8 can give 5, 6, 7 or 8.
        projectile->Damage = dice.RangeInclusive(damageFrom, damageTo);
    }
}

} // namespace Duskvane
