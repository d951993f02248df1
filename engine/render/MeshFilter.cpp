/*
 * Finds a filter's mesh, preferring the one set in code over the one named in data, and remembers
 * the last name looked up.
 */
#include "engine/render/MeshFilter.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/render/RenderAssets.h"

namespace dv {

void MeshFilter::Reflect(TypeBuilder<MeshFilter, Component>& b) {
    b.Field("mesh", &MeshFilter::mesh);
}

std::shared_ptr<Mesh> MeshFilter::GetMesh() const {
    if (sharedMesh) return sharedMesh;
    if (mesh.empty()) return nullptr;
    // A failed lookup is remembered too, so a missing asset is not searched for again until the
    // name changes.
    if (resolvedFrom_ != mesh) {
        resolvedFrom_ = mesh;
        if (auto shape = PrimitiveMeshes::FromName(mesh))
            resolved_ = PrimitiveMeshes::Get(*shape);
        else
            resolved_ = RenderAssets::FindMesh(mesh);
    }
    return resolved_;
}

} // namespace dv
