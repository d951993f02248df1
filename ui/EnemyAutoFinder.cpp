/*
 * Picks and holds the target of the automatic aim in two steps. A timed routine searches while
 * nothing is locked: a near attacker is locked at once, while a character under the cross is only
 * remembered as a candidate. Update turns that candidate into the target on the first frame the
 * look control rests, and drops a target that died or when the player looks around. The cross
 * colour and the turning of the player follow through SetTarget and ResetTarget.
 */
#include "ui/EnemyAutoFinder.h"

#include "characters/NPCController.h"
#include "characters/PeopleController.h"
#include "core/GameManager.h"
#include "core/GameSettings.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/input/Cursor.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h" // CrossView reflects its image inline
#include "player/MoveControl.h"
#include "ui/CrossView.h"
#include "ui/RotateToEnemy.h"

#include <limits>

namespace Duskvane {

namespace {

bool Alive(const NPCController* character) {
    return character && character->Health() > 0;
}

void SetCross(bool locked) {
    if (UI::CrossView* cross = dv::Managers::Find<UI::CrossView>())
        locked ? cross->SetColorAimLocked() : cross->SetColorAimFree();
}

// The parent of the GameManager's object is taken as the player's position, so moving that object
// in the hierarchy would move the centre of the attacker search.
dv::Transform* PlayerRoot() {
    GameManager* manager = GameManager::Instance();
    return manager ? manager->GetTransform().Parent() : nullptr;
}

} // namespace

NPCController* EnemyAutoFinder::TargetEnemy() const {
    return targetEnemy.Get();
}
NPCController* EnemyAutoFinder::TargetEnemyFromRaycast() const {
    return targetEnemyFromRaycast.Get();
}

bool EnemyAutoFinder::LookControlInUse() {
    const MoveControl* move = dv::Managers::Find<MoveControl>();
    if (move && move->NowRotating()) return true;
    // On the desktop the captured mouse is the look control.
    return dv::Cursor::Locked() && dv::Input::MouseMotion() != dv::Vector2::zero();
}

void EnemyAutoFinder::Awake() {
    layerMask = dv::Layers::GetMask({"Default", "AimCollider"});
    isAutoaimByDistanceEnabled = GameSettings::AutoaimByDistanceEnabled();
    // The listener holds a handle instead of the bare pointer, so a call that comes after the
    // finder is gone does nothing.
    settingToken = GameSettings::OnAutoaimEnabledChanged().Add([self = dv::Handle<EnemyAutoFinder>(this)] {
        if (EnemyAutoFinder* finder = self.Get())
            finder->isAutoaimByDistanceEnabled = GameSettings::AutoaimByDistanceEnabled();
    });
}

void EnemyAutoFinder::OnDestroy() {
    GameSettings::OnAutoaimEnabledChanged().Remove(settingToken);
}

void EnemyAutoFinder::OnEnable() {
    // Enabling again while the loop still runs must not start a second one, which would double the
    // searches.
    if (!searching.IsRunning()) searching = StartRoutine(Searching());
}

dv::Routine EnemyAutoFinder::Searching() {
    co_await dv::WaitForEndOfFrame();
    while (true) {
        if (!targetEnemy) Search();
        co_await dv::WaitForSeconds(checkInterval);
    }
}

void EnemyAutoFinder::Search() {
    // The cross starts each search as free and is coloured again only if something is found, so it
    // goes back when the character leaves it.
    SetCross(false);
    if (!LookControlInUse() && isAutoaimByDistanceEnabled) {
        if (NPCController* attacker = NearestAttacker()) {
            SetTarget(*attacker);
            return;
        }
    }
    // Runs when the distance search is off, skipped or found nobody. The result is only a
    // candidate; Update decides whether to lock it.
    targetEnemyFromRaycast = LookedAt();
    if (targetEnemyFromRaycast) SetCross(true);
}

NPCController* EnemyAutoFinder::NearestAttacker() const {
    const dv::Transform* player = PlayerRoot();
    if (!player) return nullptr;
    NPCController* nearest = nullptr;
    // Starting from the radius makes it the limit as well: with attackers at 2.5, 4 and 1.8 the
    // second is passed over and the third wins. A distance of exactly 3 still counts.
    float best = distanceToRotate;
    for (NPCController* character : GetGameObject().GetScene().FindObjectsOfType<NPCController>()) {
        if (!Alive(character) || !character->IsPlayerEnemyTransform()) continue;
        const float d = dv::Vector3::Distance(character->GetTransform().Position(), player->Position());
        if (d <= best) {
            best = d;
            nearest = character;
        }
    }
    return nearest;
}

NPCController* EnemyAutoFinder::LookedAt() const {
    const dv::Camera* camera = dv::Camera::Main();
    if (!camera) return nullptr;
    dv::RaycastHit hit;
    // The ray goes through the middle of the view, where 0.5 is half its width and height. Trigger
    // colliders are asked for too.
    if (!dv::Physics::Raycast(camera->ViewportPointToRay({0.5f, 0.5f, 0}), hit, maxRayCastDistance, layerMask,
                              dv::QueryTriggerInteraction::Collide) ||
        !hit.gameObject)
        return nullptr;
    // The collider hit may sit on a child object of the character, so the search goes up through
    // the parents.
    NPCController* character = hit.gameObject->GetComponentInParent<NPCController>();
    if (!Alive(character)) return nullptr;
    // A person one can talk to is never a target of the look.
    const auto* person = dynamic_cast<const PeopleController*>(character);
    // The cast gives null for a character that is not a PeopleController; such a character stays a
    // valid target.
    return person && person->IsDialogPhases() ? nullptr : character;
}

void EnemyAutoFinder::Update() {
    const bool looking = LookControlInUse();
    if (NPCController* candidate = targetEnemyFromRaycast.Get(); candidate && !looking) {
        // The candidate is cleared whether or not it is locked, so one that died in the meantime
        // is not tried again on the next frame.
        targetEnemyFromRaycast = {};
        if (Alive(candidate)) SetTarget(*candidate);
        return;
    }
    if (targetEnemy && (!Alive(targetEnemy.Get()) || looking)) ResetTarget();
}

void EnemyAutoFinder::SetTarget(NPCController& target) {
    SetCross(true);
    targetEnemy = &target;
    if (RotateToEnemy* rotate = RotateToEnemy::Instance()) rotate->StartAutoRotationToEnemy(target);
}

void EnemyAutoFinder::ResetTarget() {
    // The cross is freed even without a target, while the rotation is stopped only if there was a
    // lock to release.
    SetCross(false);
    if (!targetEnemy) return;
    targetEnemy = {};
    if (RotateToEnemy* rotate = RotateToEnemy::Instance()) rotate->StopAutoRotationToEnemy();
}

} // namespace Duskvane
