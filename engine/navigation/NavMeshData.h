// A baked navigation mesh as plain bytes: the tile grid and each non-empty tile's Detour data, as
// the builder makes it, the cache stores it and the navigation world loads it.
#pragma once

#include "engine/math/Vector3.h"

#include <string>
#include <vector>

namespace dv {

struct NavMeshData {
    Vector3 origin;       ///< corner of tile (0, 0)
    float tileWidth = 0;  ///< world size of a tile along x
    float tileHeight = 0; ///< world size of a tile along z
    int maxTiles = 0;
    int maxPolysPerTile = 0;
    std::vector<std::string> tiles; ///< Detour tile blobs; each knows its own grid cell

    bool Empty() const { return tiles.empty(); }
};

} // namespace dv
