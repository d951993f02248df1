#include "engine/render/Outline.h"

#include "engine/assets/ComponentRegistry.h"

namespace dv {

DV_REGISTER_COMPONENT(Outline)

void Outline::Reflect(TypeBuilder<Outline, Component>& b) {
    b.Field("outlineColor", &Outline::outlineColor).Field("outlineWidth", &Outline::outlineWidth);
}

} // namespace dv
