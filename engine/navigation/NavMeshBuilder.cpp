/*
 * Bakes scene triangles into Detour tile blobs. Layout checks the settings and fixes the tile
 * grid. Build calls it first, then fills one Recast config shared by all tiles and sorts the
 * triangles into a bin per tile. Worker threads then run BuildTile on one bin at a time, each
 * writing only its own result slot, and the non-empty blobs are gathered in grid order. The shared
 * grid and bins must be complete before the threads start, since they are read without a lock.
 */
#include "engine/navigation/NavMeshBuilder.h"

#include "engine/navigation/NavMeshGeometry.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>
#include <thread>

namespace dv {

namespace {

constexpr unsigned char kWalkableArea = 0; ///< the ordinary ground: bit 0 of an area mask
// Detour's own limit, DT_VERTS_PER_POLYGON, is also 6; dtCreateNavMeshData refuses a larger value.
constexpr int kMaxVertsPerPoly = 6;

/// Frees a Recast object with its own function when the owning pointer goes.
template <auto Free> struct FreeWith {
    // unique_ptr calls this only for a non-null pointer, so a failed allocation never reaches
    // Free.
    template <class T> void operator()(T* p) const { Free(p); }
};
template <class T, auto Free> using Owned = std::unique_ptr<T, FreeWith<Free>>;

// Smallest power of two not below v: 12 gives 16, 0 and 1 give 1. v must not exceed 2^31; Layout
// passes at most 16384.
unsigned int NextPow2(unsigned int v) {
    unsigned int p = 1;
    while (p < v)
        p <<= 1;
    return p;
}

// Rounds down, so it is exact only for powers of two, which is what NextPow2 hands it: 16 gives 4.
int Log2(unsigned int v) {
    int r = 0;
    while (v >>= 1)
        ++r;
    return r;
}

// What all tiles of a bake share. bmin and bmax start unset; Build fills them before any worker
// runs.
struct Grid {
    rcConfig base{};
    float bmin[3], bmax[3];
    int tilesX = 0, tilesZ = 0;
    float tileWorld = 0;
};

/// One tile through the Recast pipeline; empty when nothing walkable lies in it.
std::string BuildTile(const NavMeshGeometry& geometry, const std::vector<int>& triangles, const Grid& grid,
                      const NavMeshBuildSettings& s, int tx, int tz) {
    if (triangles.empty()) return {};
    rcContext ctx(false);
    rcConfig cfg = grid.base;
    // The box reaches one border past the tile on each side, so erosion and regions near the edge
    // see the neighbour's ground. With cells of 0.25, a border of 5 and tiles 32 wide, tile 1
    // covers 30.75 to 65.25 from the origin: 138 cells, the same as cfg.width.
    cfg.bmin[0] = grid.bmin[0] + float(tx) * grid.tileWorld - float(cfg.borderSize) * cfg.cs;
    cfg.bmin[1] = grid.bmin[1];
    cfg.bmin[2] = grid.bmin[2] + float(tz) * grid.tileWorld - float(cfg.borderSize) * cfg.cs;
    cfg.bmax[0] = grid.bmin[0] + float(tx + 1) * grid.tileWorld + float(cfg.borderSize) * cfg.cs;
    cfg.bmax[1] = grid.bmax[1];
    cfg.bmax[2] = grid.bmin[2] + float(tz + 1) * grid.tileWorld + float(cfg.borderSize) * cfg.cs;

    Owned<rcHeightfield, rcFreeHeightField> solid(rcAllocHeightfield());
    if (!solid ||
        !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
        return {};
    const float* verts = geometry.Vertices().data();
    const int nverts = int(geometry.Vertices().size() / 3);
    // Only the index triples are picked out for this tile. They still point into the whole vertex
    // array, so that is passed uncut.
    std::vector<int> tris;
    tris.reserve(triangles.size() * 3);
    for (int t : triangles)
        tris.insert(tris.end(), geometry.Triangles().begin() + t * 3,
                    geometry.Triangles().begin() + t * 3 + 3);
    const int ntris = int(triangles.size());
    std::vector<unsigned char> areas(size_t(ntris), RC_NULL_AREA);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts, nverts, tris.data(), ntris, areas.data());
    if (!rcRasterizeTriangles(&ctx, verts, nverts, tris.data(), areas.data(), ntris, *solid,
                              cfg.walkableClimb))
        return {};

    // This filter makes some spans walkable again, so it runs before the two that take walkability
    // away; run later it could undo the ledge filter.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    Owned<rcCompactHeightfield, rcFreeCompactHeightfield> chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf))
        return {};
    // The compact heightfield has all that the later steps need, so the memory goes early while
    // other threads hold theirs.
    solid.reset();
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return {};
    // Recast's area 0 is "not walkable": area k is marked as k + 1 and given back below.
    for (const NavMeshAreaVolume& volume : geometry.AreaVolumes()) {
        float corners[12];
        for (int i = 0; i < 4; ++i)
            for (int k = 0; k < 3; ++k)
                corners[i * 3 + k] = volume.corners[i][k];
        // Cells that are already unwalkable stay so, and where volumes overlap the later one wins.
        rcMarkConvexPolyArea(&ctx, corners, 4, volume.minY, volume.maxY,
                             static_cast<unsigned char>(volume.area + 1), *chf);
    }
    // rcBuildRegions grows its regions from these distances, so this has to come first. It also
    // marks the border cells, which keeps them out of the polygons.
    if (!rcBuildDistanceField(&ctx, *chf)) return {};
    if (!rcBuildRegions(&ctx, *chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea)) return {};

    Owned<rcContourSet, rcFreeContourSet> cset(rcAllocContourSet());
    if (!cset || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset)) return {};
    // Nothing walkable was left, which is an empty tile and not an error.
    if (cset->nconts == 0) return {};
    Owned<rcPolyMesh, rcFreePolyMesh> pmesh(rcAllocPolyMesh());
    if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh)) return {};
    Owned<rcPolyMeshDetail, rcFreePolyMeshDetail> dmesh(rcAllocPolyMeshDetail());
    if (!dmesh ||
        !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh))
        return {};
    if (pmesh->npolys == 0 || pmesh->nverts >= 0xffff) return {};

    // A polygon's flags are the bit of its area, which is what an area mask selects.
    for (int i = 0; i < pmesh->npolys; ++i) {
        // Unmarked ground, RC_WALKABLE_AREA, becomes area 0 with flag 1; a volume of area 3 was
        // stored as 4 and becomes 3 again with flag 8.
        pmesh->areas[i] = pmesh->areas[i] == RC_WALKABLE_AREA ? kWalkableArea : pmesh->areas[i] - 1;
        pmesh->flags[i] = static_cast<unsigned short>(1u << pmesh->areas[i]);
    }
    // Zeroed fields matter: the off-mesh connection count stays 0, and the cache refuses tiles
    // that have any.
    dtNavMeshCreateParams params{};
    params.verts = pmesh->verts;
    params.vertCount = pmesh->nverts;
    params.polys = pmesh->polys;
    params.polyAreas = pmesh->areas;
    params.polyFlags = pmesh->flags;
    params.polyCount = pmesh->npolys;
    params.nvp = pmesh->nvp;
    params.detailMeshes = dmesh->meshes;
    params.detailVerts = dmesh->verts;
    params.detailVertsCount = dmesh->nverts;
    params.detailTris = dmesh->tris;
    params.detailTriCount = dmesh->ntris;
    // World units here, unlike the fields of the same names in cfg, which count voxels.
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.agentClimb;
    params.tileX = tx;
    params.tileY = tz;
    params.tileLayer = 0;
    // Taken from the mesh and not from cfg, because rcBuildContours has already removed the border
    // from these bounds.
    rcVcopy(params.bmin, pmesh->bmin);
    rcVcopy(params.bmax, pmesh->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&params, &data, &size)) return {};
    std::string blob(reinterpret_cast<const char*>(data), size_t(size));
    dtFree(data);
    return blob;
}

} // namespace

// Divides the ground extent into square tiles, then splits 22 reference bits between tiles and
// polygons. With default settings a tile is 128 * 0.25 = 32 wide, so a 100 by 70 scene takes 4 x 3
// = 12 tiles; that rounds up to 16, or 4 bits, and leaves 18 bits, 262144 polygons per tile.
bool NavMeshBuilder::Layout(const NavMeshGeometry& geometry, const NavMeshBuildSettings& s,
                            NavMeshLayout& out, std::string* error) {
    out = NavMeshLayout{};
    auto fail = [&](const char* why) {
        if (error) *error = why;
        return false;
    };
    // Written as negated comparisons so that NaN fails as well.
    if (!(s.agentRadius >= 0) || !(s.agentHeight > 0) || !(s.agentClimb >= 0) || !(s.CellSize() > 0) ||
        !(s.CellHeight() > 0) || s.tileSize < 8)
        return fail("bake settings out of range (radius, height and cell sizes must be positive, tiles 8 "
                    "cells or more)");
    const Bounds b = geometry.Empty() ? Bounds() : geometry.GetBounds();
    const Vector3 lo = b.min(), hi = b.max();
    const float tileWorld = float(s.tileSize) * s.CellSize();
    // A scene with no extent along an axis would give 0 tiles; max keeps at least one.
    out.tilesX = std::max(1, int(std::ceil((hi.x - lo.x) / tileWorld)));
    out.tilesZ = std::max(1, int(std::ceil((hi.z - lo.z) / tileWorld)));
    const unsigned int tileCount = unsigned(out.tilesX) * unsigned(out.tilesZ);
    if (tileCount > (1u << 14))
        return fail("the scene is too large for the tile size (more than 16384 tiles)");
    const int tileBits = std::min(Log2(NextPow2(tileCount)), 14);
    out.grid.origin = lo;
    out.top = hi.y + s.agentHeight;
    out.grid.tileWidth = tileWorld;
    out.grid.tileHeight = tileWorld;
    out.grid.maxTiles = 1 << tileBits;
    out.grid.maxPolysPerTile = 1 << (22 - tileBits);
    return true;
}

bool NavMeshBuilder::Build(const NavMeshGeometry& geometry, const NavMeshBuildSettings& s, NavMeshData& out,
                           std::string* error) {
    out = NavMeshData{};
    NavMeshLayout layout;
    if (!Layout(geometry, s, layout, error)) return false;
    // Success with a default NavMeshData: the layout's grid is not copied for an empty geometry.
    if (geometry.Empty()) return true;

    Grid grid;
    const Bounds b = geometry.GetBounds();
    const Vector3 lo = b.min(), hi = b.max();
    grid.bmin[0] = lo.x, grid.bmin[1] = lo.y, grid.bmin[2] = lo.z;
    grid.bmax[0] = hi.x, grid.bmax[1] = hi.y + s.agentHeight, grid.bmax[2] = hi.z;
    rcConfig& cfg = grid.base;
    cfg.cs = s.CellSize();
    cfg.ch = s.CellHeight();
    cfg.walkableSlopeAngle = std::clamp(s.agentSlope, 0.0f, 89.9f);
    // Height and radius round up and climb rounds down, so voxels never make the agent smaller or
    // more able than asked. The defaults, with cells 0.25 wide and 0.125 high, give 16, 3 and 2.
    cfg.walkableHeight = int(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = int(std::floor(s.agentClimb / cfg.ch));
    cfg.walkableRadius = int(std::ceil(s.agentRadius / cfg.cs));
    cfg.maxEdgeLen = int(12.0f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    cfg.maxVertsPerPoly = kMaxVertsPerPoly;
    cfg.tileSize = s.tileSize;
    cfg.borderSize = cfg.walkableRadius + 3;
    cfg.width = cfg.tileSize + cfg.borderSize * 2;
    cfg.height = cfg.tileSize + cfg.borderSize * 2;
    // A distance of 0 turns height sampling off. Cells of 0.25 give 1.5 and keep it; cells of 0.1
    // give 0.6, below 0.9, and drop it.
    cfg.detailSampleDist = 6.0f * cfg.cs < 0.9f ? 0.0f : 6.0f * cfg.cs;
    cfg.detailSampleMaxError = cfg.ch;
    grid.tileWorld = layout.grid.tileWidth;
    grid.tilesX = layout.tilesX;
    grid.tilesZ = layout.tilesZ;
    const unsigned int tileCount = unsigned(grid.tilesX) * unsigned(grid.tilesZ);

    // Each tile rasterises the triangles that overlap it and its border.
    std::vector<std::vector<int>> bins(tileCount);
    const float border = float(cfg.borderSize) * cfg.cs;
    const auto& v = geometry.Vertices();
    const auto& t = geometry.Triangles();
    for (size_t i = 0; i < geometry.TriangleCount(); ++i) {
        float minX = v[size_t(t[i * 3]) * 3], maxX = minX, minZ = v[size_t(t[i * 3]) * 3 + 2], maxZ = minZ;
        for (int k = 1; k < 3; ++k) {
            const size_t vi = size_t(t[i * 3 + size_t(k)]) * 3;
            minX = std::min(minX, v[vi]), maxX = std::max(maxX, v[vi]);
            minZ = std::min(minZ, v[vi + 2]), maxZ = std::max(maxZ, v[vi + 2]);
        }
        // Widening by the border puts a triangle near an edge in both tiles: with tiles of 32 and
        // a border of 1.25, x from 30 to 31 falls in tiles 0 and 1. The clamp brings back
        // positions outside the grid, such as a triangle on the far edge.
        const int x0 =
            std::clamp(int(std::floor((minX - border - lo.x) / grid.tileWorld)), 0, grid.tilesX - 1);
        const int x1 =
            std::clamp(int(std::floor((maxX + border - lo.x) / grid.tileWorld)), 0, grid.tilesX - 1);
        const int z0 =
            std::clamp(int(std::floor((minZ - border - lo.z) / grid.tileWorld)), 0, grid.tilesZ - 1);
        const int z1 =
            std::clamp(int(std::floor((maxZ + border - lo.z) / grid.tileWorld)), 0, grid.tilesZ - 1);
        for (int z = z0; z <= z1; ++z)
            for (int x = x0; x <= x1; ++x)
                bins[size_t(z) * size_t(grid.tilesX) + size_t(x)].push_back(int(i));
    }

    std::vector<std::string> tiles(tileCount);
    std::atomic<unsigned> next{0};
    auto work = [&] {
        // Undoes the bin index z * tilesX + x: with 4 tiles across, 9 is x 1, z 2. The shared
        // counter gives each index to one thread only.
        for (unsigned i = next++; i < tileCount; i = next++)
            tiles[i] = BuildTile(geometry, bins[i], grid, s, int(i % unsigned(grid.tilesX)),
                                 int(i / unsigned(grid.tilesX)));
    };
    // hardware_concurrency may return 0, which becomes 1. tileCount is at least 1, so the clamp's
    // upper bound is never below its lower one.
    const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, std::min(8u, tileCount));
    std::vector<std::thread> pool;
    // Counts from 1 because the calling thread works too.
    for (unsigned i = 1; i < threads; ++i)
        pool.emplace_back(work);
    work();
    for (auto& th : pool)
        th.join();

    // Empty tiles are dropped, so a position in out.tiles is not a cell number; each blob carries
    // its own tile coordinates.
    out = layout.grid;
    for (auto& tile : tiles)
        if (!tile.empty()) out.tiles.push_back(std::move(tile));
    return true;
}

} // namespace dv
