/*
 * Keeps IsPlayerInside in step with the trigger's enter and exit events, reacting only to
 * colliders whose object is tagged "Player".
 */
#include "characters/SafeZone.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"

namespace Duskvane {

void SafeZone::OnTriggerEnter(dv::Collider& other) {
    if (other.GetGameObject().CompareTag("Player")) IsPlayerInside = true;
}

void SafeZone::OnTriggerExit(dv::Collider& other) {
    if (IsPlayerInside && other.GetGameObject().CompareTag("Player")) IsPlayerInside = false;
}

} // namespace Duskvane
