// The wandering object of the Sandbox test scene: picks a heading and speed from the seeded random
// source every few seconds and drifts inside a square, so that a run exercises the frame loop and
// two runs with the same seed and frame time can be compared.
#pragma once

#include "engine/assets/TypeBuilder.h"
#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

namespace Duskvane {

class SandboxDrifter : public dv::Component {
public:
    float minSpeed = 0.5f; ///< units per second
    float maxSpeed = 3.0f;
    float minInterval = 0.5f; ///< seconds between new headings
    float maxInterval = 2.0f;
    float turnRate = 45.0f; ///< degrees per second about the vertical
    float bound = 20.0f;    ///< half size of the square it stays in, about the world origin

    static void Reflect(dv::TypeBuilder<SandboxDrifter>& b);

    void Start() override;
    void Update() override;

private:
    dv::Routine Wander();

    dv::Vector3 velocity;
};

} // namespace Duskvane
