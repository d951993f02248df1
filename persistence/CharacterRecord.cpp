/*
 * Turns the one-digit AI state number of an older save into a state class name by its place in a
 * fixed table.
 */
#include "persistence/CharacterRecord.h"

#include <array>
#include <string_view>

namespace Duskvane {

std::optional<std::string> CharacterRecord::LegacyStateName(std::string_view number) {
    // The order of the old PeopleController.PeopleState enumeration.
    static constexpr std::array<std::string_view, 7> names = {
        "PeopleIdleState", "PeopleTargetConvergenceState", "PeopleAttackAfterIdleState",
        "GuardingState",   "ConvergenceGuardingState",     "PeopleAttackAfterGuardingState",
        "DeadState",
    };
    // The upper bound follows the table's size: with seven names "0" to "6" pass, while "7", "10"
    // and an empty text give no name.
    if (number.size() != 1 || number[0] < '0' || number[0] >= char('0' + names.size())) return {};
    return std::string(names[size_t(number[0] - '0')]);
}

} // namespace Duskvane
