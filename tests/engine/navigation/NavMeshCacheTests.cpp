// The on-disk cache of baked meshes: a second load of the same scene reads it instead of baking,
// a changed scene or setting bakes anew, and a damaged file is reported and replaced.
#include "NavScene.h"

#include "../platform/LogCapture.h"

#include "engine/navigation/NavMeshCache.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/platform/Paths.h"

#include <fstream>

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
    data.maxTiles = 2;
    auto back = dv::NavMeshCache::Deserialize(dv::NavMeshCache::Serialize(data), &error);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->tiles, data.tiles);
}

} // namespace
