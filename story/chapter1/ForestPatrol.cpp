/*
 * Hands out one function-local list, so every caller shares the same names.
 */
#include "story/chapter1/ForestPatrol.h"

namespace Duskvane::ForestPatrol {

std::vector<std::string>& AlivedNames() {
    static std::vector<std::string> names;
    return names;
}

} // namespace Duskvane::ForestPatrol
