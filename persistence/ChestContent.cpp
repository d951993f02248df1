/*
 * Copies a scene chest's id, date and content into a record that stands on its own.
 */
#include "persistence/ChestContent.h"

#include "items/ChestModel.h"

namespace Duskvane {

ChestContent::ChestContent(const ChestModel& chest)
    : UniqueId(chest.UniqueId), LastRefillDate(chest.LastRefillDate),
      ChestSavedContent(chest.CurrentContent) {}

} // namespace Duskvane
