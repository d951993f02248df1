/*
 * Runs one routine per component that measures the distance to the player and sets the collider's
 * local scale from it. The routine ends when the character is gone or has no health left.
 */
#include "ui/AimColliderScaler.h"

#include "characters/NPCController.h"
#include "core/GameManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"

#include <algorithm>

namespace Duskvane {

void AimColliderScaler::Reflect(dv::TypeBuilder<AimColliderScaler>& b) {
    b.Field("minSize", &AimColliderScaler::minSize)
        .Field("maxSize", &AimColliderScaler::maxSize)
        .Field("npcController", &AimColliderScaler::npcController);
}

// With the default sizes, 27.5 units give d = 22.5 and t = 22.5 / 45 = 0.5, so the factors are
// 1.75, 1.25 and 1.75. At 3 units d is held at 0, and at 80 it is capped at 45.
dv::Vector3 AimColliderScaler::SizeAt(float distance) const {
    const float d = std::max(0.0f, distance - minDistance);
    const float t = dv::Mathf::Clamp01(std::min(d, maxDistance - minDistance) / (maxDistance - minDistance));
    return minSize + (maxSize - minSize) * t;
}

void AimColliderScaler::OnEnable() {
    // A second routine would take an already scaled size for the first scale.
    if (started) return;
    started = true;
    StartRoutine(Scaling());
}

dv::Routine AimColliderScaler::Scaling() {
    co_await dv::WaitNextFrame();
    // Read once, before any scaling: each pass multiplies this value and not the current scale, so
    // the factors do not pile up.
    const dv::Vector3 firstScale = GetTransform().LocalScale();
    // The player's root holds the game manager; the player's stats sit with the location's managers.
    const GameManager* manager = dv::Managers::Find<GameManager>();
    const dv::Handle<dv::Transform> player(manager ? manager->GetTransform().Parent() : nullptr);
    while (true) {
        const NPCController* character = npcController.Get();
        if (!character || character->Health() <= 0) co_return; // the body keeps its last size
        if (const dv::Transform* p = player.Get()) {
            const dv::Vector3 size = SizeAt(dv::Vector3::Distance(GetTransform().Position(), p->Position()));
            GetTransform().SetLocalScale(
                {size.x * firstScale.x, size.y * firstScale.y, size.z * firstScale.z});
        }
        co_await dv::WaitForSeconds(changeIntervalInSeconds);
    }
}

} // namespace Duskvane
