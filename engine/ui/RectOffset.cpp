/*
 * Registers the four padding sides with the type builder, each under the name of its member.
 */
#include "engine/ui/RectOffset.h"

#include "engine/assets/TypeBuilder.h"

namespace dv {

void RectOffset::Reflect(TypeBuilder<RectOffset, RectOffset>& b) {
    b.Field("left", &RectOffset::left)
        .Field("right", &RectOffset::right)
        .Field("top", &RectOffset::top)
        .Field("bottom", &RectOffset::bottom);
}

} // namespace dv
