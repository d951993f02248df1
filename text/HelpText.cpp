/*
 * Loads the help messages for the current language when the component wakes.
 */
#include "text/HelpText.h"

#include "engine/assets/ComponentRegistry.h"

namespace Duskvane {

void HelpText::Awake() {
    FillDictionary();
}

} // namespace Duskvane
