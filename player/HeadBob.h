// Moves the first-person camera with its animation controller's state: a gentle bob while the
// "HeadBob" loop plays (MoveControl sets its speed to 0, 1 or 2 for standing, walking and running)
// and a short dip while "CameraGrounding" plays after a landing. The animator only keeps time;
// this turns that time into the camera's local offset from where the rig placed it.
#pragma once

#include "core/MyBehaviour.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/math/Vector3.h"

namespace Duskvane {

class HeadBob : public MyBehaviour {
public:
    static constexpr const char* bobStateName = "HeadBob";

    // Scene data (world units).
    float bobHeight = 0.05f; ///< up and down over one pass of the loop
    float bobSway = 0.025f;  ///< side to side, one swing per pass
    float groundingDepth = 0.12f;

    /// The offset for a pass of the bob loop at `normalizedTime` (whole passes repeat).
    dv::Vector3 BobOffset(float normalizedTime) const;
    /// The landing dip at `normalizedTime` of the grounding state: down and back up, 0 after 1.
    float GroundingOffset(float normalizedTime) const;

    void Awake() override;
    void LateUpdate() override;
    static void Reflect(dv::TypeBuilder<HeadBob>& b);

private:
    dv::Vector3 restPosition;
};

} // namespace Duskvane
