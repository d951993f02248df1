/*
 * Binds the outline's colour and width to the field names used in data.
 */
#include "engine/render/Outline.h"

#include "engine/assets/ComponentRegistry.h"

namespace dv {

void Outline::Reflect(TypeBuilder<Outline, Component>& b) {
    b.Field("outlineColor", &Outline::outlineColor).Field("outlineWidth", &Outline::outlineWidth);
}

} // namespace dv
