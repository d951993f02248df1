#include "engine/ui/HorizontalLayoutGroup.h"

#include "engine/assets/ComponentRegistry.h"

namespace dv {

DV_REGISTER_COMPONENT(HorizontalLayoutGroup)

void HorizontalLayoutGroup::Reflect(TypeBuilder<HorizontalLayoutGroup, Component>& b) {
    b.Inherit<HorizontalOrVerticalLayoutGroup>();
}

} // namespace dv
