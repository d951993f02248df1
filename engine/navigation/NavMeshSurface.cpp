/*
 * Registers the bake settings as one field named settings for reflection.
 */
#include "engine/navigation/NavMeshSurface.h"

#include "engine/assets/ComponentRegistry.h"

namespace dv {

void NavMeshSurface::Reflect(TypeBuilder<NavMeshSurface>& b) {
    b.Field("settings", &NavMeshSurface::settings);
}

} // namespace dv
