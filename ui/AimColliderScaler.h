// Grows a character's aim collider with its distance from the player, so that far characters are as
// easy to lock on to as near ones: its first scale times minSize up to 5 units away, times maxSize
// from 50 units on, in between in proportion. Rescaled every 0.25 s while the character lives.
#pragma once

#include "core/MyBehaviour.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector3.h"

namespace dv {
class Transform;
}

namespace Duskvane {

class NPCController;

class AimColliderScaler : public dv::ComponentT<AimColliderScaler, MyBehaviour> {
public:
    static constexpr float changeIntervalInSeconds = 0.25f;
    static constexpr float minDistance = 5;
    static constexpr float maxDistance = 50;

    /// The scale factor per axis for a character `distance` units from the player.
    dv::Vector3 SizeAt(float distance) const;

    void OnEnable() override;

    static void Reflect(dv::TypeBuilder<AimColliderScaler>& b);

    // Scene data.
    dv::Vector3 minSize{1, 1, 1};
    dv::Vector3 maxSize{2.5f, 1.5f, 2.5f};
    dv::Handle<NPCController> npcController;

private:
    dv::Routine Scaling();

    bool started = false;
};

} // namespace Duskvane
