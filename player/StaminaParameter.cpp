/*
 * Moves the run meter once a frame by the player's movement type. Step drains or refills it
 * through SetRunDurationLeft, which keeps it within the current full duration and notifies
 * listeners, and then records whether anything is left.
 */
#include "player/StaminaParameter.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "player/MoveControl.h"

namespace Duskvane::Player {

void StaminaParameter::Reflect(dv::TypeBuilder<StaminaParameter>& b) {
    b.Field("minRestoreSpeed", &StaminaParameter::minRestoreSpeed)
        .Field("maxRestoreSpeed", &StaminaParameter::maxRestoreSpeed)
        .Field("runDecreaseSpeed", &StaminaParameter::runDecreaseSpeed);
}

void StaminaParameter::SetStamina(float value) {
    stamina = dv::Mathf::Clamp01(value);
    OnStaminaChanged.Invoke();
}

void StaminaParameter::SetRunDurationLeft(float value) {
    runDurationLeft = dv::Mathf::Clamp(value, 0.0f, GetCurrentRunDuration());
    OnRunDurationChanged.Invoke();
}

float StaminaParameter::GetCurrentRunDuration() const {
    // Clamped again here because SetStaminaWithoutNotify stores its value unchecked.
    return minRunDuration + (maxRunDuration - minRunDuration) * dv::Mathf::Clamp01(stamina);
}

bool StaminaParameter::IsRunningCulldownReached() const {
    // At stamina 0.5 a full run is 14 s, so 1.4 s must be left.
    return runDurationLeft >= minStartRunningDurationLeft * GetCurrentRunDuration();
}

void StaminaParameter::Step(float deltaTime, bool running) {
    if (running) {
        SetRunDurationLeft(runDurationLeft - deltaTime * runDecreaseSpeed);
    } else if (runDurationLeft < GetCurrentRunDuration()) {
        // Stamina 0.5 with the default speeds refills 0.4 run seconds per second. A full meter
        // skips this branch, so resting raises no further events.
        const float speed =
            minRestoreSpeed + (maxRestoreSpeed - minRestoreSpeed) * dv::Mathf::Clamp01(stamina);
        SetRunDurationLeft(runDurationLeft + deltaTime * speed);
    }
    isRunningAvailable = runDurationLeft > 0;
}

void StaminaParameter::Update() {
    const MoveControl* move = MoveControl::Instance();
    Step(dv::Time::DeltaTime(), move && move->CurrentMovementType() == MoveControl::MovementType::Run);
}

} // namespace Duskvane::Player
