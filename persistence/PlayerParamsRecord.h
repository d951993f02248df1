// The `params` section of a save: the player's vital values, upgrades, placement and the levels
// marked for the advertising bonus. Field names are the attribute names.
#pragma once

#include "core/DateTime.h"
#include "engine/math/Vector3.h"

#include <optional>
#include <vector>

namespace Duskvane {

struct PlayerParamsRecord {
    // params/main
    int health = 0;
    int level = 0;
    int scoresToLevel = 0; ///< experience collected toward the next level
    float agility = 0.0f;  ///< the satiety meter
    DateTime lastSleep;
    std::optional<float> runDurationLeft; ///< seconds; empty when the file lacks it (the meter starts full)

    // params/upgrade
    int scores = 0; ///< unspent upgrade points
    int interval = 0;
    int luck = 0;         ///< 0 when the file lacks it or it does not read
    float stamina = 0.0f; ///< 0 when the file lacks it or it does not read
    int accuracy = 0;
    int money = 0;

    // params/placement: the player's root object
    dv::Vector3 pos;
    dv::Vector3 pRot; ///< Euler degrees; written normalised to 0..360

    // params/levelAds: one `level` element per entry, read and written back unchanged
    std::vector<int> levelAds;

    bool operator==(const PlayerParamsRecord&) const = default;
};

} // namespace Duskvane
