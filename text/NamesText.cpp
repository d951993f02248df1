/*
 * Loads the character names for the current language on waking.
 */
#include "text/NamesText.h"

#include "engine/assets/ComponentRegistry.h"

namespace Duskvane {

void NamesText::Awake() {
    FillNotepad();
}

} // namespace Duskvane
