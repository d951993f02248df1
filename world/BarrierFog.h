// A fog wall at the edge of a location: while the player stands in it the scene's fog closes in at
// fogSpeed distance units a second down to nothing, and when he walks out it opens again at the
// same rate to the distance it had when he came in.
#pragma once

#include "core/MyBehaviour.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/core/Routine.h"

namespace Duskvane {

class BarrierFog : public dv::ComponentT<BarrierFog, MyBehaviour> {
public:
    static constexpr float fogSpeed = 5.0f; ///< fog end distance units per second, both ways

    float startFogValue = 0; ///< the fog end distance remembered when the player entered

    void OnTriggerEnter(dv::Collider& other) override;
    void OnTriggerExit(dv::Collider& other) override;
    void OnDisable() override;

    static void Reflect(dv::TypeBuilder<BarrierFog>&) {}

private:
    dv::Routine Thicken();
    dv::Routine Thin();
};

} // namespace Duskvane
