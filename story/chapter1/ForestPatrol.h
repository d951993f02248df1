// The forest patrol of chapter one, in the village and in the forest: its members' ids, where
// they stand and the ones who came back from the fight.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace Duskvane::ForestPatrol {

inline constexpr std::array<const char*, 3> Members = {
    "npc_people_forest_captain", "npc_people_forest_soldier_1", "npc_people_forest_soldier_2"};
/// The members' spots in the village camp and the way each faces there (yaw degrees).
inline constexpr std::array<std::array<float, 4>, 3> VillageSpots = {{
    {53.8f, 51.078f, 230.45f, 166},
    {55.46f, 51.078f, 232.96f, 137},
    {58.27f, 51.078f, 233.77f, 190},
}};

/// The members alive when the fight in the forest was over, in member order. Kept in memory only,
/// across the travel to the village: a restarted game has none.
std::vector<std::string>& AlivedNames();

} // namespace Duskvane::ForestPatrol
