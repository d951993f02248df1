// The caches (chests) the player has found, in the order found, for the big map. One per game
// scene; filled from the save on load and written back into every save.
#pragma once

#include "core/MyBehaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/math/Vector2.h"
#include "engine/scene/Managers.h"
#include "persistence/SaveDocument.h"
#include "persistence/SavedCacheData.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace Duskvane::Level {

class SavedCachesService : public dv::ComponentT<SavedCachesService, MyBehaviour> {
public:
    using SavedCacheData = Level::SavedCacheData;
    static constexpr const char* nodeNameSavedCaches = "savedCaches";

    static SavedCachesService* Instance() { return dv::Managers::Get<SavedCachesService>(); }

    /// Rebuilds the list from a read save.
    void InitializeFromXml(const SaveDocument& document);
    /// Puts the list into the document's savedCaches section and returns it.
    std::vector<SavedCacheData>& SerializeToXml(SaveDocument& document) const;
    /// Raised when a new cache is recorded; the message bar shows its cache-added message on it.
    static inline dv::Event<> OnCacheWasAdded;

    /// Records a cache found in this scene, once per chest id, and raises OnCacheWasAdded; a chest
    /// already recorded changes nothing.
    void AddChestToSaved(std::string_view chestId);
    /// Chest id to the chest's world (x, z), for the caches of this scene.
    std::map<std::string, dv::Vector2> GetSavedCachesForCurrentLevel() const;

    const std::vector<SavedCacheData>& CurrentSavedDatas() const { return currentSavedDatas; }

private:
    const std::string& CurrentLevelName() const;

    std::vector<SavedCacheData> currentSavedDatas;
};

} // namespace Duskvane::Level
