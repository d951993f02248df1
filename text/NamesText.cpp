#include "text/NamesText.h"

#include "engine/assets/ComponentRegistry.h"

namespace Duskvane {

void NamesText::Awake() {
    FillNotepad();
    instance = this;
}

DV_REGISTER_COMPONENT(NamesText)

} // namespace Duskvane
