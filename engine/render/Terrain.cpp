#include "engine/render/Terrain.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/RenderAssets.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace dv {

void Terrain::Reflect(TypeBuilder<Terrain, Component>& b) {
    b.Inherit<Renderer>()
        .Field("heightmap", &Terrain::heightmap)
        .Field("terrainSize", &Terrain::terrainSize)
        .Field("detailObjectDistance", &Terrain::detailObjectDistance)
        .Field("detailObjectDensity", &Terrain::detailObjectDensity)
        .Field("detailColor", &Terrain::detailColor)
        .Field("detailSpacing", &Terrain::detailSpacing);
}

std::shared_ptr<TerrainData> Terrain::GetData() const {
    if (terrainData) return terrainData;
    if (heightmap.empty()) return nullptr;
    if (heightmap == heightmapRead_ && terrainSize == sizeRead_) return fromHeightmap_;
    heightmapRead_ = heightmap;
    sizeRead_ = terrainSize;
    fromHeightmap_ = nullptr;
    const std::shared_ptr<Texture2D> image = RenderAssets::FindTexture(heightmap); // logs when missing
    if (!image) return nullptr;
    const int res = std::min(image->Width(), image->Height());
    if (res < 2) {
        Log::Error("terrain heightmap '", heightmap, "' is smaller than 2 x 2");
        return nullptr;
    }
    if (image->Width() != image->Height())
        Log::Warning("terrain heightmap '", heightmap, "' is not square; its first ", res, " x ", res,
                     " pixels are used");
    std::vector<float> heights(size_t(res) * size_t(res));
    for (int z = 0; z < res; ++z)
        for (int x = 0; x < res; ++x)
            heights[size_t(z) * size_t(res) + size_t(x)] = float(image->GetPixel32(x, z).r) / 255.0f;
    auto data = std::make_shared<TerrainData>(res, terrainSize);
    data->SetHeights(res, heights);
    fromHeightmap_ = data;
    return fromHeightmap_;
}

float Terrain::SampleHeight(const Vector3& worldPosition) const {
    const Transform& t = GetTransform();
    const std::shared_ptr<TerrainData> data = GetData();
    if (!data) return t.Position().y;
    const Vector3 local = t.InverseTransformPoint(worldPosition);
    const float h = data->SampleLocal(local.x, local.z);
    return t.TransformPoint({local.x, h, local.z}).y;
}

Terrain* Terrain::ActiveTerrain() {
    if (!Engine::HasCurrent()) return nullptr;
    for (Terrain* t : Engine::Current().ActiveScene().FindObjectsOfType<Terrain>())
        if (t->Enabled()) return t;
    return nullptr;
}

std::shared_ptr<Mesh> Terrain::GetMesh() const {
    const std::shared_ptr<TerrainData> data = GetData();
    if (!data) return nullptr;
    if (mesh_ && meshDataId_ == data->Id() && meshVersion_ == data->Version()) return mesh_;
    const TerrainData& d = *data;
    // Large fields are drawn at most 257 samples a side; finer detail lives in the collider.
    const int res = d.Resolution();
    const int step = std::max(1, (res - 1 + 255) / 256);
    const int n = (res - 1) / step + 1;
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "Terrain";
    mesh->vertices.reserve(size_t(n) * size_t(n));
    for (int gz = 0; gz < n; ++gz)
        for (int gx = 0; gx < n; ++gx) {
            const int sx = std::min(gx * step, res - 1), sz = std::min(gz * step, res - 1);
            const float u = float(sx) / float(res - 1), v = float(sz) / float(res - 1);
            const float x = u * d.Size().x, z = v * d.Size().z;
            mesh->vertices.push_back({x, d.GetHeight(sx, sz) * d.Size().y, z});
            mesh->normals.push_back(d.NormalLocal(x, z));
            mesh->uv.push_back({u, v});
        }
    for (int gz = 0; gz + 1 < n; ++gz)
        for (int gx = 0; gx + 1 < n; ++gx) {
            const uint32_t a = uint32_t(gz * n + gx), b = a + uint32_t(n);
            mesh->triangles.insert(mesh->triangles.end(), {a, b, b + 1, a, b + 1, a + 1});
        }
    mesh->MarkChanged();
    mesh_ = mesh;
    meshDataId_ = d.Id();
    meshVersion_ = d.Version();
    return mesh_;
}

namespace {

/// The block of w x h grid vertices at (cx, cz) of the n x n grid as one mesh, with every
/// step-th sample inside and every sample along the block's edges. Each cell of the coarse grid
/// is a fan over its outline, so a neighbour of any step shares each edge point for point.
std::shared_ptr<Mesh> ChunkMesh(const Mesh& grid, int n, int cx, int cz, int w, int h, int step) {
    auto lines = [step](int count) {
        std::vector<int> at;
        for (int i = 0; i < count - 1; i += step)
            at.push_back(i);
        at.push_back(count - 1);
        return at;
    };
    const std::vector<int> xs = lines(w), zs = lines(h);
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "TerrainChunk";
    std::vector<int32_t> index(size_t(w) * size_t(h), -1);
    auto vertex = [&](int x, int z) {
        int32_t& slot = index[size_t(z) * size_t(w) + size_t(x)];
        if (slot < 0) {
            const size_t i = size_t(cz + z) * size_t(n) + size_t(cx + x);
            slot = int32_t(mesh->vertices.size());
            mesh->vertices.push_back(grid.vertices[i]);
            mesh->normals.push_back(grid.normals[i]);
            mesh->uv.push_back(grid.uv[i]);
        }
        return uint32_t(slot);
    };
    std::vector<uint32_t> outline;
    for (size_t j = 0; j + 1 < zs.size(); ++j)
        for (size_t i = 0; i + 1 < xs.size(); ++i) {
            const int x0 = xs[i], x1 = xs[i + 1], z0 = zs[j], z1 = zs[j + 1];
            // Only the block's own edges keep their inner samples.
            const bool left = x0 == 0 && z1 - z0 > 1, right = x1 == w - 1 && z1 - z0 > 1;
            const bool bottom = z0 == 0 && x1 - x0 > 1, top = z1 == h - 1 && x1 - x0 > 1;
            // Round the cell the way the grid's triangles turn: up the left, along the top, down
            // the right, back along the bottom.
            outline.clear();
            size_t corner[4];
            corner[0] = outline.size();
            for (int z = z0; z < z1; z += left ? 1 : z1 - z0)
                outline.push_back(vertex(x0, z));
            corner[1] = outline.size();
            for (int x = x0; x < x1; x += top ? 1 : x1 - x0)
                outline.push_back(vertex(x, z1));
            corner[2] = outline.size();
            for (int z = z1; z > z0; z -= right ? 1 : z1 - z0)
                outline.push_back(vertex(x1, z));
            corner[3] = outline.size();
            for (int x = x1; x > x0; x -= bottom ? 1 : x1 - x0)
                outline.push_back(vertex(x, z0));
            // Fan from a corner that touches no edge with inner samples, so that no triangle is
            // flat; a cell with such edges on opposite sides has none, and its slivers stand on
            // the edge where they close it.
            const bool kept[4] = {left || bottom, left || top, top || right, right || bottom};
            size_t from = 0;
            for (size_t c = 0; c < 4; ++c)
                if (!kept[c]) {
                    from = corner[c];
                    break;
                }
            const size_t m = outline.size();
            for (size_t k = 1; k + 1 < m; ++k)
                mesh->triangles.insert(mesh->triangles.end(),
                                       {outline[from], outline[(from + k) % m], outline[(from + k + 1) % m]});
        }
    mesh->MarkChanged();
    return mesh;
}

} // namespace

const std::vector<Terrain::Chunk>& Terrain::GetChunks() const {
    const std::shared_ptr<Mesh> grid = GetMesh();
    if (grid == chunksOf_) return chunks_;
    chunks_.clear();
    chunksOf_ = grid;
    if (!grid) return chunks_;
    // The grid is n x n vertices, row by row (see GetMesh); a chunk copies its block of them.
    const int n = int(std::lround(std::sqrt(double(grid->vertices.size()))));
    for (int cz = 0; cz < n - 1; cz += chunkCells)
        for (int cx = 0; cx < n - 1; cx += chunkCells) {
            const int w = std::min(chunkCells, n - 1 - cx) + 1, h = std::min(chunkCells, n - 1 - cz) + 1;
            Chunk chunk;
            chunk.mesh = ChunkMesh(*grid, n, cx, cz, w, h, 1);
            chunk.localBounds = chunk.mesh->LocalBounds();
            for (int level = 0; level < coarseLevels; ++level)
                chunk.coarse[size_t(level)] = ChunkMesh(*grid, n, cx, cz, w, h, 2 << level);
            chunks_.push_back(std::move(chunk));
        }
    return chunks_;
}

dv::Bounds Terrain::LocalBounds() const {
    // The grid mesh spans exactly the field, and is rebuilt whenever the heights change.
    const std::shared_ptr<Mesh> mesh = GetMesh();
    return mesh ? mesh->LocalBounds() : dv::Bounds();
}

} // namespace dv
