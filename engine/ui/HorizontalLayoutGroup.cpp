/*
 * Passes on the inherited layout fields for this type and adds none itself.
 */
#include "engine/ui/HorizontalLayoutGroup.h"

#include "engine/assets/ComponentRegistry.h"

namespace dv {

void HorizontalLayoutGroup::Reflect(TypeBuilder<HorizontalLayoutGroup, Component>& b) {
    b.Inherit<HorizontalOrVerticalLayoutGroup>();
}

} // namespace dv
