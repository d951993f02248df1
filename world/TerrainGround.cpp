/*
 * Copies resolution, size and heights from the object's Terrain into its TerrainCollider, and
 * reports failure without touching the collider if either can't be used.
 */
#include "world/TerrainGround.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/render/Terrain.h"

namespace Duskvane {

bool TerrainGround::Apply() {
    auto* terrain = GetGameObject().GetComponent<dv::Terrain>();
    auto* collider = GetGameObject().GetComponent<dv::TerrainCollider>();
    std::shared_ptr<dv::TerrainData> data = terrain ? terrain->GetData() : nullptr;
    if (!data || !collider) {
        dv::Log::Error("TerrainGround on '", GetGameObject().Name(),
                       "' needs a Terrain with heights and a TerrainCollider");
        return false;
    }
    collider->resolution = data->Resolution();
    collider->size = data->Size();
    collider->heights = data->Heights();
    // Refresh comes last, once all three values belong to the same terrain.
    collider->Refresh();
    return true;
}

} // namespace Duskvane
