// One fighting character in a location section of a save (`characters/`location`/npc`N): where it
// is, whether it lives, what its body carries, and for persons their AI state, guard point, money
// and dialog phase. Which attributes are written depends on the kind and on life and death.
#pragma once

#include "core/DateTime.h"
#include "engine/math/Vector3.h"
#include "items/SerializedItem.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Duskvane {

struct CharacterRecord {
    enum class Type {
        Person, ///< "p": a PeopleController
        Beast,  ///< "m": any other character
    };

    std::string id; ///< the character's name, also its template "NPC/" + id
    dv::Vector3 pos;
    dv::Vector3 rot; ///< Euler degrees; written normalised to 0..360
    int health = 0;  ///< 0 is a corpse
    std::vector<SerializedItem> corpseItems;
    Type type = Type::Beast;
    std::optional<bool> agg; ///< aggressive toward the player; empty when not recorded (oldest saves)
    int spawnZone = -1; ///< unique index of its spawn zone; -1 when not bound (never written for the dead)

    // Persons only.
    std::string st;                  ///< class name of the current AI state, or a legacy state number
    std::optional<dv::Vector3> gPos; ///< guard position; empty without a guard point
    std::optional<dv::Vector3> gRot; ///< guard rotation (Euler degrees); empty: all four quaternion parts 0
    int money = 0;
    int dPh = 0; ///< dialog phase

    std::optional<DateTime> timeDead; ///< in-game time of death; written for the dead only

    /// Set by the reader when "corpseItems" does not read: the character then comes back with no
    /// corpse items and no aggression, which the spawner decides as for a new one. Never written.
    bool corpseItemsUnread = false;

    bool IsDead() const { return health == 0; }
    bool IsPerson() const { return type == Type::Person; }

    /// The state class that an older save's state number stands for ("3" is "GuardingState");
    /// empty for any other text.
    static std::optional<std::string> LegacyStateName(std::string_view number);

    bool operator==(const CharacterRecord&) const = default;
};

} // namespace Duskvane
