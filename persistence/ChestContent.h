// What one chest holds and when it was last refilled, for a chest that is not in the running scene
// (or on its way into and out of a save's `chests/`id element).
#pragma once

#include "core/DateTime.h"
#include "items/SerializedItem.h"

#include <optional>
#include <string>
#include <vector>

namespace Duskvane {

class ChestModel;

struct ChestContent {
    static constexpr const char* dateAttributeName = "date";
    static constexpr const char* contentAttributeName = "content";

    std::string UniqueId;                   ///< the chest's id, unique in the game; its element name
    std::optional<DateTime> LastRefillDate; ///< empty: never refilled
    std::vector<SerializedItem> ChestSavedContent;

    ChestContent() = default;
    ChestContent(std::string uniqueId, std::optional<DateTime> lastRefillDate,
                 std::vector<SerializedItem> content)
        : UniqueId(std::move(uniqueId)), LastRefillDate(lastRefillDate),
          ChestSavedContent(std::move(content)) {}
    /// A copy of a scene chest's id, last refill date and current content.
    explicit ChestContent(const ChestModel& chest);

    bool operator==(const ChestContent&) const = default;
};

} // namespace Duskvane
