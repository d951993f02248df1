// A chest in a location: its game-wide id, what it holds now, and how it refills itself. Only its
// data so far, which the chest registry reads and writes; opening, refilling and the refill roll
// come with the looting screens.
#pragma once

#include "core/DateTime.h"
#include "core/MyBehaviour.h"
#include "engine/assets/AssetRef.h"
#include "engine/assets/TypeBuilder.h"
#include "items/SerializedItem.h"

#include <optional>
#include <string>
#include <vector>

namespace Duskvane {

class ChestModel : public dv::ComponentT<ChestModel, MyBehaviour> {
public:
    /// One possible content of a refill, reached by a roll of at least `Chance`.
    struct RandomRefillSettings {
        float Chance = 0.0f;
        std::vector<SerializedItem> Items;

        static void Reflect(dv::TypeBuilder<RandomRefillSettings, RandomRefillSettings>& b) {
            b.Field("Chance", &RandomRefillSettings::Chance).Field("Items", &RandomRefillSettings::Items);
        }
    };

    static constexpr float maxBoostFromLuckSkill = 0.25f;

    std::string UniqueId;          ///< unique in the whole game and a valid XML element name
    bool IsFilledByRandom = false; ///< refills itself
    int HoursToRefill = 0;         ///< in-game hours from a refill until the next one is due
    dv::TextureRef Icon;
    bool needToSave = true; ///< opening it records it as a discovered cache
    std::vector<RandomRefillSettings> refillSettings;
    std::optional<DateTime> LastRefillDate; ///< empty: never refilled
    std::vector<SerializedItem> CurrentContent;

    static void Reflect(dv::TypeBuilder<ChestModel>& b);
};

} // namespace Duskvane
