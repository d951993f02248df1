// A saved game as typed records, one per section of the save document: what the writer turns into
// the document's XML text and what the readers of every version turn it back into. Only
// persistence/ knows the XML; the rest of the game fills and reads these records.
#pragma once

#include "core/SaveVersion.h"
#include "persistence/CharacterRecord.h"
#include "persistence/ChestContent.h"
#include "persistence/GroundItemRecord.h"
#include "persistence/InventoryRecord.h"
#include "persistence/LocationSection.h"
#include "persistence/NonCombatantRecord.h"
#include "persistence/PlantRecord.h"
#include "persistence/PlayerParamsRecord.h"
#include "persistence/SavedCacheData.h"
#include "persistence/StoryRecord.h"
#include "persistence/WorldRecord.h"

#include <optional>
#include <string>
#include <vector>

namespace Duskvane {

struct SaveDocument {
    static constexpr const char* legacyVersion = "0.1.01";
    static constexpr const char* previousVersion = "0.1.02";
    static constexpr const char* currentVersion = currentSaveVersion;

    std::string version = currentVersion; ///< what the file said; the writer always writes currentVersion
    std::optional<int> jumpPoint;         ///< set only in a location save: the arrival point in `world.loc`
    WorldRecord world;
    PlayerParamsRecord params;
    InventoryRecord inventory;
    std::vector<LocationSection<CharacterRecord>> characters;
    /// Empty when the file had no `nonCombatants` (then the game keeps what it remembered); the
    /// writer then writes the element without locations.
    std::optional<std::vector<LocationSection<NonCombatantRecord>>> nonCombatants;
    std::vector<LocationSection<GroundItemRecord>> itemsOnScene;
    StoryRecord story;
    std::vector<LocationSection<PlantRecord>> planted;
    std::vector<ChestContent> chests;               ///< every chest of the game with a saved content
    std::vector<Level::SavedCacheData> savedCaches; ///< in discovery order

    /// Set by the readers: what they skipped or replaced by a default, one line each ("character 3 of
    /// l2_forest skipped: ..."). Never written.
    std::vector<std::string> warnings;

    /// A location save (written on travel, "autosave.xml") rather than a save by name.
    bool IsLocationSave() const { return jumpPoint.has_value(); }
    /// The smaller document of the oldest version.
    bool IsLegacy() const { return version == legacyVersion; }
};

} // namespace Duskvane
