/*
 * Registers the vertical group for reflection, adding no fields to the inherited ones.
 */
#include "engine/ui/VerticalLayoutGroup.h"

#include "engine/assets/ComponentRegistry.h"

namespace dv {

void VerticalLayoutGroup::Reflect(TypeBuilder<VerticalLayoutGroup, Component>& b) {
    b.Inherit<HorizontalOrVerticalLayoutGroup>();
}

} // namespace dv
