/*
 * Checks height fields and text labels by their geometry, without drawing anything. A terrain
 * reads its heights from a shared data object and derives three things from it: heights at world
 * positions, one mesh of the whole grid, and pieces that each carry coarser versions. The grid
 * mesh serves as the reference the pieces are measured against, and the fine piece as the
 * reference for its coarse ones. Since the data can change behind the terrain's back, several
 * tests ask for a mesh, alter the heights and ask again. The label test moves the anchor and
 * compares the resulting bounds with the object's origin.
 */
#include "engine/core/Engine.h"
#include "engine/render/Terrain.h"
#include "engine/render/TextMesh.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <tuple>
#include <utility>
#include <vector>

namespace {

using dv::Vector3;

// Three samples a side over 20 units make cells 10 wide. The object's position is the field's low
// corner, not its centre, so the ground spans x 100 to 120, y 5 to 15 and z 50 to 70.
class TerrainTest : public ::testing::Test {
protected:
    void SetUp() override {
        data = std::make_shared<dv::TerrainData>(3, Vector3{20, 10, 20});
        // A ridge along z: heights 0, 1, 0 across x.
        ASSERT_TRUE(data->SetHeights(3, {0, 1, 0, 0, 1, 0, 0, 1, 0}));
        go = engine.ActiveScene().CreateGameObject("Terrain");
        go->GetTransform().SetPosition({100, 5, 50});
        terrain = go->AddComponent<dv::Terrain>();
        terrain->terrainData = data;
    }
    dv::Engine engine;
    std::shared_ptr<dv::TerrainData> data;
    dv::GameObject* go = nullptr;
    dv::Terrain* terrain = nullptr;
};

TEST_F(TerrainTest, SampleHeightInterpolatesBetweenSamplesInWorldSpace) {
    // Height is the interpolated sample times 10, plus the object's 5. At x = 110 the ridge's
    // sample 1 gives 15, and at x = 105, half-way up, 0.5 gives 10. Beyond the field the nearest
    // edge counts, hence 5 at x = 50.
    struct Case {
        float x, z, y;
    } cases[] = {{100, 50, 5}, {110, 55, 15}, {105, 60, 10}, {120, 70, 5}, {50, 50, 5} /* outside: edge */};
    for (const Case& c : cases)
        EXPECT_NEAR(terrain->SampleHeight({c.x, 0, c.z}), c.y, 1e-4) << c.x << "," << c.z;
}

TEST_F(TerrainTest, WrongHeightCountsAreRefusedAndOutOfRangeValuesClamped) {
    EXPECT_FALSE(data->SetHeights(3, {0, 0}));
    // The count fits, as 1 * 1 is 1, but a single sample spans no cell, so the resolution itself
    // is refused.
    EXPECT_FALSE(data->SetHeights(1, {0}));
    EXPECT_EQ(data->GetHeight(1, 1), 1.0f); // unchanged
    // Values are held to 0..1, so -1 becomes 0 and 2 becomes 1. NaN compares false with everything
    // and must still end up as 0.
    ASSERT_TRUE(data->SetHeights(2, {-1, 2, 0.5f, std::nanf("")}));
    EXPECT_EQ(data->Heights(), (std::vector<float>{0, 1, 0.5f, 0}));
}

TEST_F(TerrainTest, TheMeshFollowsTheDataAndIsRebuiltOnlyWhenItChanges) {
    auto mesh = terrain->GetMesh();
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->vertices.size(), 9u);
    // Two by two cells, two triangles each, three indices per triangle: 24.
    EXPECT_EQ(mesh->triangles.size(), 2u * 2u * 6u);
    EXPECT_TRUE(mesh->Validate());
    // The same pointer on a second call shows that the mesh is kept and not built anew.
    EXPECT_EQ(terrain->GetMesh(), mesh);
    // Vertices are in the terrain's own space, so the ridge is at 10 here and at 15 in the world
    // bounds below.
    EXPECT_NEAR(mesh->vertices[1].y, 10, 1e-5);
    const dv::Bounds b = terrain->Bounds();
    EXPECT_TRUE(Vector3::Approximately(b.min(), {100, 5, 50}, 1e-4f)) << b;
    EXPECT_TRUE(Vector3::Approximately(b.max(), {120, 15, 70}, 1e-4f)) << b;
    // The change goes through the data alone and the terrain is not told. It has to notice by
    // itself when next asked for its mesh.
    ASSERT_TRUE(data->SetHeights(2, {0, 0, 0, 0}));
    EXPECT_NE(terrain->GetMesh(), mesh);
    EXPECT_EQ(terrain->GetMesh()->vertices.size(), 4u);
}

// 1025 samples span 1024 cells and 257 span 256, so each drawn cell covers four. The field must
// still reach its full 500 units: thinning drops samples, not ground.
TEST_F(TerrainTest, ALargeFieldIsDrawnWithAtMost257SamplesASide) {
    auto big = std::make_shared<dv::TerrainData>(1025, Vector3{500, 20, 500});
    terrain->terrainData = big;
    auto mesh = terrain->GetMesh();
    EXPECT_EQ(mesh->vertices.size(), 257u * 257u);
    EXPECT_TRUE(Vector3::Approximately(mesh->LocalBounds().max(), {500, 0, 500}, 1e-3f));
}

TEST_F(TerrainTest, ThePiecesCoverTheWholeGridWithoutGapsOrOverlapsAndFollowTheData) {
    // 70 samples: 69 cells a side, so the last row and column of pieces are narrower.
    struct Case {
        int samples;
        size_t pieces;
    };
    for (const Case& c : {Case{3, 1}, Case{33, 1}, Case{34, 4}, Case{70, 9}}) {
        auto field = std::make_shared<dv::TerrainData>(c.samples, Vector3{70, 10, 70});
        std::vector<float> heights(size_t(c.samples) * size_t(c.samples));
        for (size_t i = 0; i < heights.size(); ++i)
            heights[i] = float(i % 7) / 7.0f;
        ASSERT_TRUE(field->SetHeights(c.samples, heights));
        terrain->terrainData = field;
        // At 70 samples or fewer the grid is below the 257 limit, so it holds each sample and can
        // serve as the reference.
        const auto grid = terrain->GetMesh();
        const auto& pieces = terrain->GetChunks();
        ASSERT_EQ(pieces.size(), c.pieces) << c.samples;
        // Counts indices, three per triangle, as the grid's total does. Equal totals together with
        // matching corners and bounds are what rule out lost or doubled cells.
        size_t triangles = 0;
        // Starts from a real piece, since an empty box at the origin would wrongly draw the origin
        // into the total.
        dv::Bounds all = pieces.front().localBounds;
        for (const auto& piece : pieces) {
            triangles += piece.mesh->triangles.size();
            all.Encapsulate(piece.localBounds);
            // every corner of a piece is the grid's vertex at the same place, height and ground uv
            for (size_t v = 0; v < piece.mesh->vertices.size(); ++v) {
                // Cells are at least about one unit wide, so with this tolerance no more than one
                // grid vertex can match.
                const auto at =
                    std::find_if(grid->vertices.begin(), grid->vertices.end(), [&](const Vector3& g) {
                        return Vector3::Approximately(g, piece.mesh->vertices[v], 1e-4f);
                    });
                ASSERT_NE(at, grid->vertices.end()) << c.samples;
                const dv::Vector2 uv = grid->uv[size_t(at - grid->vertices.begin())];
                EXPECT_NEAR(uv.x, piece.mesh->uv[v].x, 1e-5f);
                EXPECT_NEAR(uv.y, piece.mesh->uv[v].y, 1e-5f);
            }
        }
        EXPECT_EQ(triangles, grid->triangles.size()) << c.samples;
        EXPECT_TRUE(Vector3::Approximately(all.min(), grid->LocalBounds().min(), 1e-4f)) << c.samples;
        EXPECT_TRUE(Vector3::Approximately(all.max(), grid->LocalBounds().max(), 1e-4f)) << c.samples;
    }
    data->SetHeights(3, {1, 1, 1, 1, 1, 1, 1, 1, 1});
    terrain->terrainData = data;
    // Builds the pieces for the flat field at height 1, so that the change on the next line has
    // something outdated to replace.
    terrain->GetChunks();
    data->SetHeights(3, {0, 0, 0, 0, 0, 0, 0, 0, 0});
    EXPECT_NEAR(terrain->GetChunks().front().localBounds.max().y, 0, 1e-5f) << "new heights, new pieces";
}

TEST_F(TerrainTest, CoarsePiecesKeepTheFinePieceOutlineAndCoverItFacingUp) {
    // A gap or a crack where a coarse piece meets a fine one shows the sky through the ground.
    using Point = std::tuple<float, float, float>;
    using Edge = std::pair<Point, Point>;
    // An edge inside a mesh is shared by two triangles, one on the border belongs to one. Edges
    // are keyed by exact positions, not by vertex index, so meshes numbered differently can be
    // compared, but border vertices must agree to the last bit.
    auto outline = [](const dv::Mesh& m) { // edges used by one triangle only
        std::map<Edge, int> uses;
        for (size_t t = 0; t < m.triangles.size(); t += 3)
            for (size_t k = 0; k < 3; ++k) {
                const Vector3 a = m.vertices[m.triangles[t + k]],
                              b = m.vertices[m.triangles[t + (k + 1) % 3]];
                Point pa{a.x, a.y, a.z}, pb{b.x, b.y, b.z};
                // minmax puts the two ends in a fixed order, so neighbouring triangles that run
                // along the edge in opposite directions count as the same edge.
                ++uses[std::minmax(pa, pb)];
            }
        std::set<Edge> once;
        for (const auto& [edge, count] : uses)
            if (count == 1) once.insert(edge);
        return once;
    };
    auto flatArea = [](const dv::Mesh& m, bool& allUp) { // of the triangles seen from above
        double area = 0;
        for (size_t t = 0; t < m.triangles.size(); t += 3) {
            const Vector3 a = m.vertices[m.triangles[t]], b = m.vertices[m.triangles[t + 1]],
                          c = m.vertices[m.triangles[t + 2]];
            // Negative for a triangle facing up. With (x, z) corners (0,0), (0,1), (1,0) it is 0 *
            // 0 - 1 * 1 = -1, which adds 0.5 to the area.
            const double cross =
                double(b.x - a.x) * double(c.z - a.z) - double(b.z - a.z) * double(c.x - a.x);
            allUp = allUp && cross <= 1e-9; // the grid's own turn
            area -= cross / 2;
        }
        return area;
    };
    // Covers leftovers of different widths: 3 cells alone, exactly 32, one cell beyond 32, then 5
    // and 16 beyond 64.
    for (int samples : {4, 33, 34, 70, 81}) {
        auto field = std::make_shared<dv::TerrainData>(samples, Vector3{70, 10, 70});
        std::vector<float> heights(size_t(samples) * size_t(samples));
        for (size_t i = 0; i < heights.size(); ++i)
            heights[i] = float((i * 7919) % 13) / 13.0f;
        ASSERT_TRUE(field->SetHeights(samples, heights));
        terrain->terrainData = field;
        for (const auto& piece : terrain->GetChunks()) {
            // Shared by the fine mesh and its coarse ones. flatArea can only turn it to false, so
            // one triangle facing down anywhere fails the checks that follow.
            bool up = true;
            const double fineArea = flatArea(*piece.mesh, up);
            const auto fineOutline = outline(*piece.mesh);
            // Moves along with the loop, so each level is held against the one before it. Equal
            // counts are allowed, because a piece one cell wide has little to give up.
            size_t triangles = piece.mesh->triangles.size();
            for (const auto& coarse : piece.coarse) {
                ASSERT_TRUE(coarse) << samples;
                EXPECT_EQ(outline(*coarse), fineOutline) << samples;
                EXPECT_NEAR(flatArea(*coarse, up), fineArea, fineArea * 1e-5) << samples;
                EXPECT_TRUE(up) << samples;
                EXPECT_LE(coarse->triangles.size(), triangles) << samples;
                triangles = coarse->triangles.size();
            }
            // Only a full piece of 32 by 32 cells has this many vertices. It holds 6144 indices,
            // so its coarsest version must stay below 1536.
            if (piece.mesh->vertices.size() == 33u * 33u) {
                EXPECT_LT(piece.coarse.back()->triangles.size(), piece.mesh->triangles.size() / 4) << samples;
            }
        }
    }
}

TEST_F(TerrainTest, ActiveTerrainSkipsDisabledOnes) {
    EXPECT_EQ(dv::Terrain::ActiveTerrain(), terrain);
    terrain->SetEnabled(false);
    EXPECT_EQ(dv::Terrain::ActiveTerrain(), nullptr);
}

TEST(TextMesh, TheAnchorDecidesWhereTheTextSitsAroundItsObject) {
    dv::Engine engine;
    auto* label = engine.ActiveScene().CreateGameObject("Label")->AddComponent<dv::TextMesh>();
    label->text = "Привет, мир";
    label->characterSize = 0.5f;
    // The anchor is the point of the text that sits on the object, so the text lies the other way:
    // anchored at its upper left, its centre is to the right (+1) and below (-1).
    struct Case {
        dv::TextAnchor anchor;
        int sx, sy; ///< expected side of the centre: -1, 0 or +1
    } cases[] = {{dv::TextAnchor::UpperLeft, +1, -1},
                 {dv::TextAnchor::MiddleCenter, 0, 0},
                 {dv::TextAnchor::LowerRight, -1, +1},
                 {dv::TextAnchor::MiddleLeft, +1, 0}};
    for (const Case& c : cases) {
        label->anchor = c.anchor;
        const dv::Bounds b = label->LocalBounds();
        ASSERT_GT(b.size().x, 1.0f) << int(c.anchor); // eleven letters at half a unit per em
        ASSERT_GT(b.size().y, 0.3f);
        // Counts as centred within a fifth of the half-size, since the shapes of the letters need
        // not balance exactly. With a half-size of 2, offsets below 0.4 give 0.
        auto side = [](float v, float extent) { return std::fabs(v) < extent * 0.2f ? 0 : (v > 0 ? 1 : -1); };
        EXPECT_EQ(side(b.center.x, b.extents.x), c.sx) << int(c.anchor) << " " << b;
        EXPECT_EQ(side(b.center.y, b.extents.y), c.sy) << int(c.anchor) << " " << b;
    }
    EXPECT_FALSE(label->Layout().glyphs.empty());
    label->text.clear();
    // Without glyphs the box must collapse to zero size.
    EXPECT_EQ(label->LocalBounds().size(), Vector3::zero());
}

} // namespace
