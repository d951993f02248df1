// Turns the body and the camera straight at the locked target at the end of every frame, after all
// movement, so that the player's blows land; hands the pitch back to the movement when it stops.
#pragma once

#include "core/MyBehaviour.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/core/Object.h"
#include "engine/scene/Managers.h"

namespace dv {
class Transform;
}

namespace Duskvane {

class NPCController;

class RotateToEnemy : public dv::ComponentT<RotateToEnemy, MyBehaviour> {
public:
    static RotateToEnemy* Instance() { return dv::Managers::Get<RotateToEnemy>(); }

    void StartAutoRotationToEnemy(NPCController& enemy);
    /// Gives the camera's pitch back to the movement (looking up stays negative) and stops.
    void StopAutoRotationToEnemy();
    bool IsRotatingNow() const { return isRotatingToEnemy; }
    NPCController* TargetEnemy() const;

    void LateUpdate() override;

    static void Reflect(dv::TypeBuilder<RotateToEnemy>& b) { b.Field("camera", &RotateToEnemy::camera); }

    dv::Handle<dv::Transform> camera; ///< scene data; the main camera when unset

private:
    dv::Transform* Camera() const;
    dv::Transform* Body() const;
    void SetRotating(bool rotating);

    dv::Handle<NPCController> targetEnemy;
    bool isRotatingToEnemy = false;
};

} // namespace Duskvane
