/*
 * Moves an object over the ground plane with two parts that share `velocity`: the Wander routine
 * replaces it at random intervals, and Update applies it each frame.
 */
#include "app/SandboxDrifter.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"

#include <algorithm>

namespace Duskvane {

void SandboxDrifter::Reflect(dv::TypeBuilder<SandboxDrifter>& b) {
    b.Field("minSpeed", &SandboxDrifter::minSpeed)
        .Field("maxSpeed", &SandboxDrifter::maxSpeed)
        .Field("minInterval", &SandboxDrifter::minInterval)
        .Field("maxInterval", &SandboxDrifter::maxInterval)
        .Field("turnRate", &SandboxDrifter::turnRate)
        .Field("bound", &SandboxDrifter::bound);
}

void SandboxDrifter::Start() {
    StartRoutine(Wander());
}

void SandboxDrifter::Update() {
    dv::Transform& t = GetTransform();
    dv::Vector3 p = t.Position() + velocity * dv::Time::DeltaTime();
    // Only the position is limited, not the velocity, so an object at the edge slides along it or
    // waits there until Wander picks a new heading.
    p.x = std::clamp(p.x, -bound, bound);
    p.z = std::clamp(p.z, -bound, bound);
    t.SetPosition(p);
    t.Rotate({0, turnRate * dv::Time::DeltaTime(), 0});
}

dv::Routine SandboxDrifter::Wander() {
    dv::Random& rng = dv::Random::Global();
    while (true) {
        const dv::Vector2 dir = rng.InsideUnitCircle();
        velocity = dv::Vector3(dir.x, 0, dir.y) * rng.Range(minSpeed, maxSpeed);
        // Hands control back to the engine; without this wait the endless loop would never return.
        co_await dv::WaitForSeconds(rng.Range(minInterval, maxInterval));
    }
}

} // namespace Duskvane
