// Bakes a navigation mesh from triangles with Recast, tile by tile on several threads. The result
// depends only on the geometry and the settings, never on the thread count.
#pragma once

#include "engine/navigation/NavMeshBuildSettings.h"
#include "engine/navigation/NavMeshData.h"

#include <string>

namespace dv {

class NavMeshGeometry;

class NavMeshBuilder {
public:
    /// False with `error` set when the input cannot make a mesh; an empty result (nothing
    /// walkable) is a success.
    static bool Build(const NavMeshGeometry& geometry, const NavMeshBuildSettings& settings, NavMeshData& out,
                      std::string* error = nullptr);
};

} // namespace dv
