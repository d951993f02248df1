// A chest in a location: its game-wide id, what it holds now, and how it refills itself at random
// after some in-game hours (the player's luck makes the rarer contents likelier). Opening shows its
// content in the item picking popup, which the display makes on the chest's request, and records it
// as a discovered cache through the cache registry, which sits above it.
#pragma once

#include "core/DateTime.h"
#include "core/MyBehaviour.h"
#include "engine/assets/AssetRef.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/core/Event.h"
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

    /// Raised to show the chest's content in a picking popup; whoever opens it gives the remaining
    /// items back through CloseChest. `opened` is set when a popup opened.
    static dv::Event<ChestModel&, bool&>& OnOpenRequested();
    /// Sets `shown` when a picking popup is up (a chest opens only when none is).
    static dv::Event<bool&>& OnPickingPopupAsked();
    /// Raised with the chest's id when opening records it as a discovered cache.
    static dv::Event<const std::string&>& OnDiscovered();

    /// False for a chest that does not refill itself; true if it was never refilled; otherwise
    /// whether `HoursToRefill` in-game hours have passed since the last refill.
    bool NeedsToRefill() const;
    /// The whole in-game hours left until the next refill (rounded up); 0 when due.
    int HoursLeftToRefill() const;
    /// A uniform roll in 0..1 plus the player's luck / 100 times 0.25, clamped to 0..1.
    float GetRandomChance() const;
    /// The content of the first setting, highest `Chance` first, whose `Chance` the roll reaches
    /// (none: empty); the refill date becomes now.
    void Refill();
    /// The same with a given roll.
    void Refill(float roll);
    /// Unless a picking popup is up: records the chest when it is to be saved, refills it when due
    /// and asks for the picking popup.
    void OpenChest();
    /// The chest keeps exactly `items`.
    void CloseChest(std::vector<SerializedItem> items);

    static void Reflect(dv::TypeBuilder<ChestModel>& b);
};

} // namespace Duskvane
