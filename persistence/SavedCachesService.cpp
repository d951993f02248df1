/*
 * Keeps the list of chests the player has discovered and carries it whole between the save
 * document and the running scene. Loading replaces the list, finding a chest appends to it, and
 * saving copies it back out. The map query matches the list against the chests standing in the
 * scene, so entries of other locations stay stored without being returned.
 */
#include "persistence/SavedCachesService.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "items/ChestModel.h"

#include <algorithm>

namespace Duskvane::Level {

void SavedCachesService::InitializeFromXml(const SaveDocument& document) {
    currentSavedDatas = document.savedCaches;
}

std::vector<SavedCacheData>& SavedCachesService::SerializeToXml(SaveDocument& document) const {
    document.savedCaches = currentSavedDatas;
    return document.savedCaches;
}

void SavedCachesService::AddChestToSaved(std::string_view chestId) {
    // Only the id is compared, not the location, so an id already recorded in another scene counts
    // as known.
    const bool known = std::any_of(currentSavedDatas.begin(), currentSavedDatas.end(),
                                   [&](const SavedCacheData& d) { return d.ChestId == chestId; });
    if (known) return;
    // Stored before the event is raised, so a listener that reads the list already finds the new
    // cache.
    currentSavedDatas.push_back({CurrentLevelName(), std::string(chestId)});
    OnCacheWasAdded.Invoke();
}

std::map<std::string, dv::Vector2> SavedCachesService::GetSavedCachesForCurrentLevel() const {
    std::map<std::string, dv::Vector2> caches;
    const std::string& level = CurrentLevelName();
    const std::vector<ChestModel*> chests = GetGameObject().GetScene().FindObjectsOfType<ChestModel>();
    for (const SavedCacheData& data : currentSavedDatas) {
        if (data.Location != level) continue;
        const auto chest = std::find_if(chests.begin(), chests.end(),
                                        [&](const ChestModel* c) { return c->UniqueId == data.ChestId; });
        if (chest == chests.end()) {
            dv::Log::Warning("[SavedCachesService] the saved cache \"", data.ChestId, "\" is not in ", level);
            // The entry is only left out of this result; it stays in the list and goes into the
            // next save.
            continue;
        }
        const dv::Vector3 position = (*chest)->GetTransform().Position();
        caches[data.ChestId] = dv::Vector2(position.x, position.z);
    }
    return caches;
}

const std::string& SavedCachesService::CurrentLevelName() const {
    return GetGameObject().GetScene().Name();
}

} // namespace Duskvane::Level
