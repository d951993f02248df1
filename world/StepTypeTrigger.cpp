/*
 * Sets the footstep override when a collider tagged Player enters the volume and clears it when
 * that collider leaves; other colliders are ignored.
 */
#include "world/StepTypeTrigger.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/physics/Collider.h"
#include "world/SoundStepsManager.h"

namespace Duskvane {

void StepTypeTrigger::OnTriggerEnter(dv::Collider& other) {
    if (!other.GetGameObject().CompareTag("Player")) return;
    if (auto* steps = SoundStepsManager::Instance()) steps->OverrideStepSfx(tagToOverride);
}

void StepTypeTrigger::OnTriggerExit(dv::Collider& other) {
    if (!other.GetGameObject().CompareTag("Player")) return;
    // The empty tag hands the choice back to the ground.
    if (auto* steps = SoundStepsManager::Instance()) steps->OverrideStepSfx("");
}

} // namespace Duskvane
