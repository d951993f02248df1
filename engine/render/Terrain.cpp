#include "engine/render/Terrain.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/RenderAssets.h"

#include <algorithm>
#include <cmath>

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
            auto mesh = std::make_shared<Mesh>();
            mesh->name = "TerrainChunk";
            for (int z = 0; z < h; ++z)
                for (int x = 0; x < w; ++x) {
                    const size_t i = size_t(cz + z) * size_t(n) + size_t(cx + x);
                    mesh->vertices.push_back(grid->vertices[i]);
                    mesh->normals.push_back(grid->normals[i]);
                    mesh->uv.push_back(grid->uv[i]);
                }
            for (int z = 0; z + 1 < h; ++z)
                for (int x = 0; x + 1 < w; ++x) {
                    const uint32_t a = uint32_t(z * w + x), b = a + uint32_t(w);
                    mesh->triangles.insert(mesh->triangles.end(), {a, b, b + 1, a, b + 1, a + 1});
                }
            mesh->MarkChanged();
            chunks_.push_back({mesh, mesh->LocalBounds()});
        }
    return chunks_;
}

dv::Bounds Terrain::LocalBounds() const {
    // The grid mesh spans exactly the field, and is rebuilt whenever the heights change.
    const std::shared_ptr<Mesh> mesh = GetMesh();
    return mesh ? mesh->LocalBounds() : dv::Bounds();
}

} // namespace dv
