// Swings the two gate leaves as the gate's animator plays "Open" and "Close": the leaves turn on
// their hinges by openAngle over each state's length. Their colliders turn with them, so a closed
// gate blocks the way.
#pragma once

#include "core/MyBehaviour.h"
#include "engine/assets/TypeBuilder.h"

namespace dv {
class Transform;
}

namespace Duskvane {

class CampGateLeaves : public dv::ComponentT<CampGateLeaves, MyBehaviour> {
public:
    dv::Handle<dv::Transform> leftLeaf;  ///< hinge of the leaf that opens one way
    dv::Handle<dv::Transform> rightLeaf; ///< and of the other
    float openAngle = 95.0f;             ///< degrees each leaf turns, inward

    /// How far open the gate is now, 0 (shut) to 1, from the animator's state and time.
    float Openness() const;

    void Start() override;
    void LateUpdate() override;
    static void Reflect(dv::TypeBuilder<CampGateLeaves>& b);

private:
    float leftClosedYaw = 0, rightClosedYaw = 0;
};

} // namespace Duskvane
