#include "engine/render/Terrain.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

#include <algorithm>

namespace dv {

float Terrain::SampleHeight(const Vector3& worldPosition) const {
    const Transform& t = GetTransform();
    if (!terrainData) return t.Position().y;
    const Vector3 local = t.InverseTransformPoint(worldPosition);
    const float h = terrainData->SampleLocal(local.x, local.z);
    return t.TransformPoint({local.x, h, local.z}).y;
}

Terrain* Terrain::ActiveTerrain() {
    if (!Engine::HasCurrent()) return nullptr;
    for (Terrain* t : Engine::Current().ActiveScene().FindObjectsOfType<Terrain>())
        if (t->Enabled()) return t;
    return nullptr;
}

std::shared_ptr<Mesh> Terrain::GetMesh() const {
    if (!terrainData) return nullptr;
    if (mesh_ && meshDataId_ == terrainData->Id() && meshVersion_ == terrainData->Version()) return mesh_;
    const TerrainData& d = *terrainData;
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

dv::Bounds Terrain::LocalBounds() const {
    if (!terrainData) return dv::Bounds();
    const TerrainData& d = *terrainData;
    float lo = 1, hi = 0;
    for (float h : d.Heights()) {
        lo = std::min(lo, h);
        hi = std::max(hi, h);
    }
    if (lo > hi) lo = hi = 0;
    return dv::Bounds::FromMinMax({0, lo * d.Size().y, 0}, {d.Size().x, hi * d.Size().y, d.Size().z});
}

} // namespace dv
