// Bakes a navigation mesh from triangles with Recast, tile by tile on several threads. The result
// depends only on the geometry and the settings, never on the thread count.
#pragma once

#include "engine/navigation/NavMeshBuildSettings.h"
#include "engine/navigation/NavMeshData.h"

#include <string>

namespace dv {

class NavMeshGeometry;

/// The tile grid a bake of some input uses: `grid` holds the origin, tile size and limits (no
/// tiles), and every tile lies in one of tilesX x tilesZ cells.
struct NavMeshLayout {
    NavMeshData grid;
    int tilesX = 0;
    int tilesZ = 0;
    float top = 0; ///< highest point a tile may reach: the geometry's top plus the agent's height
};

class NavMeshBuilder {
public:
    /// The grid Build lays over this input; false with `error` set for settings out of range or a
    /// scene too large. An empty geometry has a grid of one cell.
    static bool Layout(const NavMeshGeometry& geometry, const NavMeshBuildSettings& settings,
                       NavMeshLayout& out, std::string* error = nullptr);
    /// False with `error` set when the input cannot make a mesh; an empty result (nothing
    /// walkable) is a success.
    static bool Build(const NavMeshGeometry& geometry, const NavMeshBuildSettings& settings, NavMeshData& out,
                      std::string* error = nullptr);
};

} // namespace dv
