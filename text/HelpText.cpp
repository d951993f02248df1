#include "text/HelpText.h"

#include "engine/assets/ComponentRegistry.h"

namespace Duskvane {

void HelpText::Awake() {
    FillDictionary();
    instance = this;
}

DV_REGISTER_COMPONENT(HelpText)

} // namespace Duskvane
