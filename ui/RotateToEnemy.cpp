/*
 * Keeps a lock on one enemy from start to stop. While it lasts, LateUpdate splits the aim in two:
 * the camera takes only the pitch and the body only the yaw. SetRotating copies the state to
 * MoveControl, so both sides agree on who is turning the view.
 */
#include "ui/RotateToEnemy.h"

#include "characters/NPCController.h"
#include "core/TypeConverter.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "player/MoveControl.h"
#include "ui/EnemyAutoFinder.h"

namespace Duskvane {

NPCController* RotateToEnemy::TargetEnemy() const {
    return targetEnemy.Get();
}

dv::Transform* RotateToEnemy::Camera() const {
    // The scene's own camera comes first, then the one MoveControl rotates, then the main camera.
    if (dv::Transform* own = camera.Get()) return own;
    if (const MoveControl* move = dv::Managers::Find<MoveControl>(); move && move->rotatedCamera)
        return move->rotatedCamera.Get();
    dv::Camera* main = dv::Camera::Main();
    return main ? &main->GetTransform() : nullptr;
}

dv::Transform* RotateToEnemy::Body() const {
    const MoveControl* move = dv::Managers::Find<MoveControl>();
    return move ? move->movedTransform.Get() : nullptr;
}

void RotateToEnemy::SetRotating(bool rotating) {
    isRotatingToEnemy = rotating;
    if (MoveControl* move = dv::Managers::Find<MoveControl>()) {
        move->rotatingToEnemy = rotating;
        // Automatic centring is stopped on starting, as it would compete with the lock.
        if (rotating) move->StopAutoCenter();
    }
}

void RotateToEnemy::StartAutoRotationToEnemy(NPCController& enemy) {
    // Ending the old lock first hands over its pitch before the new target is stored.
    if (isRotatingToEnemy) StopAutoRotationToEnemy();
    targetEnemy = &enemy;
    SetRotating(true);
}

void RotateToEnemy::StopAutoRotationToEnemy() {
    if (const dv::Transform* view = Camera()) {
        float pitch = TypeConverter::GetBorderAngle(view->EulerAngles().x);
        // For example, 350 becomes -10 and 280 becomes -80, while 20 stays 20.
        if (pitch >= 280 && pitch <= 360) pitch -= 360; // looking up is negative for the movement
        if (MoveControl* move = dv::Managers::Find<MoveControl>()) move->CameraRotationXAngle = pitch;
    }
    targetEnemy = {};
    SetRotating(false);
}

void RotateToEnemy::LateUpdate() {
    NPCController* enemy = targetEnemy.Get();
    // The handle empties when the enemy is destroyed; dropping the flag here tells MoveControl as
    // well.
    if (!enemy) {
        if (isRotatingToEnemy) SetRotating(false);
        return;
    }
    // The player's own look input takes precedence for this frame, but the target is kept and
    // aiming resumes afterwards.
    if (!isRotatingToEnemy || EnemyAutoFinder::LookControlInUse()) return;
    const dv::Transform* point = enemy->AutoRotatePoint();
    // Without a dedicated aim point the enemy's own position is used.
    const dv::Vector3 target = point ? point->Position() : enemy->GetTransform().Position();
    if (dv::Transform* view = Camera()) {
        const dv::Vector3 to = target - view->Position();
        // A direction needs some length: below a squared 1e-8, a distance of 0.0001 units, the
        // camera keeps its angles.
        if (to.SqrMagnitude() > 1e-8f) {
            const dv::Vector3 look = dv::Quaternion::LookRotation(to).EulerAngles();
            const dv::Vector3 now = view->EulerAngles();
            view->SetEulerAngles({look.x, now.y, now.z});
        }
    }
    if (dv::Transform* body = Body()) {
        const dv::Vector3 to = target - body->Position();
        // Only the horizontal distance counts, because a target straight above or below gives no
        // yaw.
        if (to.x * to.x + to.z * to.z > 1e-8f) {
            const dv::Vector3 look = dv::Quaternion::LookRotation(to).EulerAngles();
            const dv::Vector3 now = body->EulerAngles();
            body->SetEulerAngles({now.x, look.y, now.z});
        }
    }
    if (MoveControl* move = dv::Managers::Find<MoveControl>()) move->UpdatePositionAutoCenterCounter();
}

} // namespace Duskvane
