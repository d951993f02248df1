// The bake settings of a scene: put one on any object. A scene without one bakes with the default
// settings. The mesh is baked (or read from the cache) the first time navigation is used in the
// scene, from the enabled non-trigger box, mesh and terrain colliders that no body moves.
#pragma once

#include "engine/core/Component.h"
#include "engine/navigation/NavMeshBuildSettings.h"

namespace dv {

class NavMeshSurface : public Component {
public:
    NavMeshBuildSettings settings;

    static void Reflect(TypeBuilder<NavMeshSurface>& b);
};

} // namespace dv
