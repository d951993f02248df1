// One discovered cache: the location where the player found it and the chest's id
// (`savedCaches/data` in a save).
#pragma once

#include <string>

namespace Duskvane::Level {

struct SavedCacheData {
    static constexpr const char* nodeName = "data";
    static constexpr const char* attributeNameLocation = "loc";
    static constexpr const char* attributeNameChestId = "id";

    std::string Location; ///< scene name
    std::string ChestId;

    bool operator==(const SavedCacheData&) const = default;
};

} // namespace Duskvane::Level
