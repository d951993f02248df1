// The run-duration meter: running drains it, anything else refills it; a full meter lasts 8 to 20
// seconds of running by the stamina attribute, and a stopped run restarts only from a tenth of it.
#pragma once

#include "engine/assets/TypeBuilder.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace Duskvane::Player {

class StaminaParameter : public dv::ComponentT<StaminaParameter> {
public:
    static constexpr float minRunDuration = 8;                 ///< run seconds at stamina 0
    static constexpr float maxRunDuration = 20;                ///< run seconds at stamina 1
    static constexpr float minStartRunningDurationLeft = 0.1f; ///< share of the full run to start again

    // Scene data (run seconds per second).
    float minRestoreSpeed = 0.3f; ///< refill at stamina 0
    float maxRestoreSpeed = 0.5f; ///< refill at stamina 1
    float runDecreaseSpeed = 1;

    dv::Event<> OnStaminaChanged;
    dv::Event<> OnRunDurationChanged;

    float Stamina() const { return stamina; }
    /// Clamped to 0..1; raises OnStaminaChanged.
    void SetStamina(float value);
    float RunDurationLeft() const { return runDurationLeft; }
    /// Clamped to 0..GetCurrentRunDuration(); raises OnRunDurationChanged.
    void SetRunDurationLeft(float value);
    void SetStaminaWithoutNotify(float value) { stamina = value; }
    void SetRunDurationLeftWithoutNotify(float value) { runDurationLeft = value; }

    /// Seconds a full meter lasts: 8 + 12 x stamina.
    float GetCurrentRunDuration() const;
    /// Something was left after the last update.
    bool IsRunningAvailable() const { return isRunningAvailable; }
    /// Enough has come back to start a new run (a tenth of the full duration).
    bool IsRunningCulldownReached() const;

    /// One frame of the meter against the movement the player made this frame.
    void Step(float deltaTime, bool running);

    void Update() override;
    static void Reflect(dv::TypeBuilder<StaminaParameter>& b);

    float stamina = 0;         ///< 0..1, the attribute
    float runDurationLeft = 0; ///< run seconds, 0..full duration
    bool isRunningAvailable = false;
};

} // namespace Duskvane::Player
