/*
 * Moves the scene's fog end distance with two opposite routines, one started on entering the
 * trigger and one on leaving it. Both work on the global render setting, so each handler stops the
 * running routine before starting its own.
 */
#include "world/BarrierFog.h"

#include "core/GameManager.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/render/RenderSettings.h"

#include <algorithm>

namespace Duskvane {

namespace {
constexpr int playerLayer = 10;
}

void BarrierFog::OnTriggerEnter(dv::Collider& other) {
    if (other.GetGameObject().Layer() != playerLayer) return;
    dv::Log::Info("player in fog");
    StopAllRoutines();
    // Coming back while the fog still thins must not take the thinner fog for the scene's own.
    if (startFogValue == 0) startFogValue = dv::RenderSettings::FogEndDistance();
    StartRoutine(Thicken());
}

void BarrierFog::OnTriggerExit(dv::Collider& other) {
    if (!other.GetGameObject().GetComponentInChildren<GameManager>(true)) return;
    StopAllRoutines();
    StartRoutine(Thin());
}

void BarrierFog::OnDisable() {
    // Nothing would finish the fade once its routine is stopped, so the remembered distance is put
    // back at once.
    StopAllRoutines();
    if (startFogValue != 0) dv::RenderSettings::SetFogEndDistance(startFogValue);
}

// From a distance of 100 this takes 100 / 5 = 20 seconds.
dv::Routine BarrierFog::Thicken() {
    while (dv::RenderSettings::FogEndDistance() > 0) {
        const float next = dv::RenderSettings::FogEndDistance() - fogSpeed * dv::Time::DeltaTime();
        dv::RenderSettings::SetFogEndDistance(std::max(next, 0.0f));
        co_await dv::WaitNextFrame();
    }
}

dv::Routine BarrierFog::Thin() {
    while (dv::RenderSettings::FogEndDistance() < startFogValue) {
        dv::RenderSettings::SetFogEndDistance(dv::RenderSettings::FogEndDistance() +
                                              fogSpeed * dv::Time::DeltaTime());
        co_await dv::WaitNextFrame();
    }
    // The last step may overshoot, so the exact distance is set. The zero then marks it as
    // forgotten, and the next entry reads it afresh.
    dv::RenderSettings::SetFogEndDistance(startFogValue);
    startFogValue = 0;
}

} // namespace Duskvane
