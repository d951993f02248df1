// The camera of waking up: while its animator plays "WakeUp" it rises from lying on the ground,
// looking at the sky, to a man's eye height looking ahead, easing through a sitting pause.
#pragma once

#include "core/MyBehaviour.h"
#include "engine/assets/TypeBuilder.h"

namespace Duskvane {

class WakeUpCamera : public dv::ComponentT<WakeUpCamera, MyBehaviour> {
public:
    float lyingHeight = 0.25f;  ///< scene data: eye above the ground while lying
    float sittingHeight = 0.9f; ///< scene data
    float standingHeight = 1.6f;

    void LateUpdate() override;
    static void Reflect(dv::TypeBuilder<WakeUpCamera>& b) {
        b.Field("lyingHeight", &WakeUpCamera::lyingHeight)
            .Field("sittingHeight", &WakeUpCamera::sittingHeight)
            .Field("standingHeight", &WakeUpCamera::standingHeight);
    }

    /// Eye height and pitch (degrees, negative looks up) at `t` of the animation, 0..1.
    static void Pose(float t, float lying, float sitting, float standing, float& height, float& pitch);
};

} // namespace Duskvane
