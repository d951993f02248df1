/*
 * Gathers the scene's safe zones once at the start and answers from their IsPlayerInside flags
 * whether the player is in one of them.
 */
#include "characters/SafeZonesManager.h"

#include "characters/SafeZone.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace Duskvane {

void SafeZonesManager::Start() {
    allSafeZones.clear();
    for (SafeZone* zone : GetGameObject().GetScene().FindObjectsOfType<SafeZone>())
        allSafeZones.emplace_back(zone);
    gathered = true;
}

bool SafeZonesManager::IsPlayerInSafeZone() const {
    if (!gathered) return false;
    // Zones are held by handle, so one that has since been destroyed tests as empty and is passed
    // over.
    for (const auto& zone : allSafeZones)
        if (zone && zone->IsPlayerInside) return true;
    return false;
}

bool SafeZonesManager::PlayerInSafeZone() {
    const SafeZonesManager* manager = Instance();
    return manager && manager->IsPlayerInSafeZone();
}

} // namespace Duskvane
