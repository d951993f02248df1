// The on-disk cache of baked meshes: a second load of the same scene reads it instead of baking,
// a changed scene or setting bakes anew, and a damaged file is reported and replaced.
#include "NavScene.h"

#include "../platform/LogCapture.h"

#include "engine/navigation/NavMeshCache.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/platform/Paths.h"

#include <DetourNavMesh.h>

#include <cstddef>
#include <cstring>
#include <fstream>
#include <functional>
#include <limits>

namespace {

using dv::NavMesh;
using dv::NavMeshHit;
using dv::Vector3;

class NavCacheTest : public NavScene {
protected:
    /// Loads the floor-and-wall scene into a fresh engine and reports what getting its mesh did.
    dv::NavMeshBuildInfo Load(float wallX = -2, float agentRadius = 0.5f) {
        dv::Engine fresh;
        Box("floor", {0, -0.5f, 0}, {20, 1, 20});
        Box("wall", {wallX, 1.5f, 0}, {16, 3, 1});
        auto* surface = fresh.ActiveScene().CreateGameObject("nav")->AddComponent<dv::NavMeshSurface>();
        surface->settings.agentRadius = agentRadius;
        EXPECT_TRUE(NavMesh::Build());
        NavMeshHit hit;
        EXPECT_TRUE(NavMesh::SamplePosition({100, 0, 5}, hit));
        edge = hit.position;
        return NavMesh::LastBuild();
    }
    Vector3 edge;
};

TEST_F(NavCacheTest, SecondLoadOfTheSameSceneReadsTheCache) {
    const dv::NavMeshBuildInfo first = Load();
    EXPECT_TRUE(first.built);
    EXPECT_FALSE(first.fromCache);
    EXPECT_TRUE(std::filesystem::exists(dv::NavMeshCache::FileFor(first.key)));
    const Vector3 firstEdge = edge;

    const dv::NavMeshBuildInfo second = Load();
    EXPECT_TRUE(second.fromCache);
    EXPECT_EQ(second.key, first.key);
    EXPECT_EQ(second.polygons, first.polygons);
    EXPECT_EQ(edge, firstEdge); // the same mesh, to the bit
}

TEST_F(NavCacheTest, AChangedSceneOrSettingBakesAnew) {
    const dv::NavMeshBuildInfo base = Load();
    struct Case {
        const char* what;
        float wallX, radius;
    };
    for (const Case c : {Case{"wall moved", -1.5f, 0.5f}, Case{"wider agent", -2, 0.6f}}) {
        SCOPED_TRACE(c.what);
        const dv::NavMeshBuildInfo changed = Load(c.wallX, c.radius);
        EXPECT_NE(changed.key, base.key);
        EXPECT_FALSE(changed.fromCache);
    }
    EXPECT_TRUE(Load().fromCache); // the first is still there
}

TEST_F(NavCacheTest, DamagedCacheFilesAreReportedAndBakedAgain) {
    const dv::NavMeshBuildInfo first = Load();
    const auto file = dv::NavMeshCache::FileFor(first.key);
    const std::string good = *dv::Paths::ReadFile(file);
    struct Case {
        const char* what;
        std::string bytes;
        const char* message;
    };
    std::string flipped = good;
    flipped[flipped.size() / 2] ^= 0x5A;
    std::string foreign = good;
    foreign[0] = 'X';
    const Case cases[] = {
        {"a flipped byte", flipped, "damaged"},
        {"cut short", good.substr(0, good.size() / 3), "damaged"},
        {"another format", foreign, "not a navigation mesh"},
        {"empty", "", "not a navigation mesh"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(dv::Paths::WriteFileAtomic(file, c.bytes));
        LogCapture log(dv::LogLevel::Warning);
        const dv::NavMeshBuildInfo again = Load();
        EXPECT_FALSE(again.fromCache);
        EXPECT_TRUE(again.built);
        EXPECT_EQ(log.Count(dv::LogLevel::Warning, "navigation cache", c.message), 1) << log.All();
        EXPECT_EQ(*dv::Paths::ReadFile(file), good); // rewritten whole
    }
}

TEST(NavMeshCacheFormat, ImpossibleContentIsRefusedEvenWithAMatchingHash) {
    dv::NavMeshData data;
    data.tileWidth = data.tileHeight = 10;
    data.maxTiles = 1;
    data.maxPolysPerTile = 16;
    data.tiles = {"one", "two"}; // more tiles than the grid holds
    std::string error;
    EXPECT_FALSE(dv::NavMeshCache::Deserialize(dv::NavMeshCache::Serialize(data), &error));
    EXPECT_NE(error.find("impossible"), std::string::npos);
    data.maxTiles = 2; // room enough, but no Detour tiles
    EXPECT_FALSE(dv::NavMeshCache::Deserialize(dv::NavMeshCache::Serialize(data), &error));
    EXPECT_NE(error.find("shorter than its header"), std::string::npos) << error;
}

// Where a header field or a tile's content lies in a Detour tile blob.
template <class T> void Poke(std::string& tile, size_t at, T value) {
    ASSERT_LE(at + sizeof value, tile.size());
    std::memcpy(tile.data() + at, &value, sizeof value);
}
dtMeshHeader HeaderOf(const std::string& tile) {
    dtMeshHeader h;
    std::memcpy(&h, tile.data(), sizeof h);
    return h;
}
size_t Align4(size_t n) {
    return (n + 3) & ~size_t(3);
}
size_t PolysAt(const dtMeshHeader& h) {
    return Align4(sizeof(dtMeshHeader)) + Align4(12 * size_t(h.vertCount));
}
size_t DetailMeshesAt(const dtMeshHeader& h) {
    return PolysAt(h) + Align4(sizeof(dtPoly) * size_t(h.polyCount)) +
           Align4(sizeof(dtLink) * size_t(h.maxLinkCount));
}
size_t BvNodesAt(const dtMeshHeader& h) {
    return DetailMeshesAt(h) + Align4(sizeof(dtPolyDetail) * size_t(h.detailMeshCount)) +
           Align4(12 * size_t(h.detailVertCount)) + Align4(4 * size_t(h.detailTriCount));
}

// A cache whose hash was recomputed over crafted content, as anyone can: each edit once crashed
// Detour, exhausted memory or hung a query; now each is reported and the mesh baked again.
TEST_F(NavCacheTest, CraftedCacheWithAValidHashIsReportedAndBakedAgain) {
    const dv::NavMeshBuildInfo first = Load();
    const auto file = dv::NavMeshCache::FileFor(first.key);
    const std::string good = *dv::Paths::ReadFile(file);
    std::string error;
    const std::optional<dv::NavMeshData> baked = dv::NavMeshCache::Deserialize(good, &error);
    ASSERT_TRUE(baked) << error;
    const dtMeshHeader h = HeaderOf(baked->tiles.at(0));
    ASSERT_GT(h.bvNodeCount, 0);
    struct Case {
        const char* what;
        std::function<void(dv::NavMeshData&, std::string& tile)> edit;
        const char* message;
    };
    const Case cases[] = {
        {"more links than the tile holds",
         [&](auto&, std::string& t) { Poke(t, offsetof(dtMeshHeader, maxLinkCount), h.maxLinkCount + 1); },
         "do not match its size"},
        {"a huge tile count", [](dv::NavMeshData& d, auto&) { d.maxTiles = 1 << 30; }, "limits out of range"},
        {"a tiny tile width", [](dv::NavMeshData& d, auto&) { d.tileWidth = 1e-6f; }, "impossible tile grid"},
        {"another tile width", [](dv::NavMeshData& d, auto&) { d.tileWidth *= 2; }, "other than the scene's"},
        {"a tile far outside the scene",
         [](auto&, std::string& t) { Poke(t, offsetof(dtMeshHeader, x), 900); }, "outside the scene"},
        // Found by the fuzzer: one nearest-point query walked millions of cells for seconds.
        {"a tile whose bounds reach far outside its cell",
         [](auto&, std::string& t) { Poke(t, offsetof(dtMeshHeader, bmax), 1e5f); }, "bounds leave its cell"},
        {"a tile of another format", [](auto&, std::string& t) { Poke(t, 0, 0x12345678); }, "another format"},
        {"more polygons than stored",
         [&](auto&, std::string& t) { Poke(t, offsetof(dtMeshHeader, polyCount), h.polyCount + 1); },
         "missing detail meshes"},
        {"a polygon corner past the vertices",
         [&](auto&, std::string& t) { Poke(t, PolysAt(h) + offsetof(dtPoly, verts), uint16_t(0xfff0)); },
         "corner past"},
        {"a neighbour past the polygons",
         [&](auto&, std::string& t) { Poke(t, PolysAt(h) + offsetof(dtPoly, neis), uint16_t(0x7000)); },
         "neighbour past"},
        {"a detail mesh past the detail data",
         [&](auto&, std::string& t) {
             Poke(t, DetailMeshesAt(h) + offsetof(dtPolyDetail, vertBase), 1u << 30);
         },
         "detail mesh past"},
        // Found by the fuzzer: a height query walked to a null edge.
        {"a detail mesh without triangles",
         [&](auto&, std::string& t) {
             Poke(t, DetailMeshesAt(h) + offsetof(dtPolyDetail, triCount), uint8_t(0));
         },
         "without an edge on its polygon's boundary"},
        {"a bounding-volume leaf past the polygons",
         [&](auto&, std::string& t) { Poke(t, BvNodesAt(h) + offsetof(dtBVNode, i), h.polyCount + 3); },
         "node past"},
        // Found by the fuzzer: the nearest point of one query lay there, and the next query hung.
        {"a vertex far outside its tile",
         [](auto&, std::string& t) { Poke(t, Align4(sizeof(dtMeshHeader)), -2.0e6f); },
         "vertex outside the tile's bounds"},
        // Found by the fuzzer: a tiny quantisation factor widened the vertex check's slack, so a
        // detail vertex far away passed it and the next nearest-point query hung.
        {"cells wider than the tile",
         [](auto&, std::string& t) { Poke(t, offsetof(dtMeshHeader, bvQuantFactor), 1e-7f); },
         "cells are wider than the tile"},
        {"a vertex that is not a number",
         [](auto&, std::string& t) {
             Poke(t, Align4(sizeof(dtMeshHeader)), std::numeric_limits<float>::quiet_NaN());
         },
         "not a number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dv::NavMeshData crafted = *baked;
        c.edit(crafted, crafted.tiles[0]);
        ASSERT_TRUE(dv::Paths::WriteFileAtomic(file, dv::NavMeshCache::Serialize(crafted)));
        LogCapture log(dv::LogLevel::Warning);
        const dv::NavMeshBuildInfo again = Load();
        EXPECT_FALSE(again.fromCache);
        EXPECT_TRUE(again.built);
        EXPECT_EQ(log.Count(dv::LogLevel::Warning, "navigation cache", c.message), 1) << log.All();
        EXPECT_EQ(*dv::Paths::ReadFile(file), good);
    }
}

} // namespace
