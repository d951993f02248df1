#include "engine/render/Renderer.h"

#include "engine/assets/TypeBuilder.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderAssets.h"

#include <cmath>

namespace dv {

void Renderer::Reflect(TypeBuilder<Renderer, Component>& b) {
    b.Field("material", &Renderer::material)
        .Field("lightmapIndex", &Renderer::lightmapIndex)
        .Field("lightmapScaleOffset", &Renderer::lightmapScaleOffset);
}

Renderer::Renderer(const Renderer& other)
    : Component(other), sharedMaterials(other.sharedMaterials), material(other.material),
      lightmapIndex(other.lightmapIndex), lightmapScaleOffset(other.lightmapScaleOffset) {
    // A clone gets its own instance too, as the original had one.
    if (other.ownsMaterial_ && !sharedMaterials.empty() && sharedMaterials[0]) {
        sharedMaterials[0] = std::make_shared<Material>(*sharedMaterials[0]);
        ownsMaterial_ = true;
    }
}

std::shared_ptr<Material> Renderer::SharedMaterial() const {
    if (!sharedMaterials.empty() && sharedMaterials[0]) return sharedMaterials[0];
    return material.empty() ? nullptr : RenderAssets::FindMaterial(material);
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    if (sharedMaterials.empty()) sharedMaterials.resize(1);
    sharedMaterials[0] = std::move(material);
    ownsMaterial_ = false;
}

Material* Renderer::GetMaterial() {
    const std::shared_ptr<Material> shared = SharedMaterial();
    if (!shared) return nullptr;
    if (!ownsMaterial_) {
        if (sharedMaterials.empty()) sharedMaterials.resize(1);
        sharedMaterials[0] = std::make_shared<Material>(*shared);
        ownsMaterial_ = true;
    }
    return sharedMaterials[0].get();
}

dv::Bounds Renderer::Bounds() const {
    const dv::Bounds local = LocalBounds();
    const Matrix4x4 m = GetTransform().LocalToWorldMatrix();
    // Transformed box: the centre moves, the extents grow by the absolute rotation-scale part.
    const Vector3 c = m.MultiplyPoint3x4(local.center);
    const Vector3 e = local.extents;
    Vector3 ext;
    for (int row = 0; row < 3; ++row)
        ext[row] = std::fabs(m(row, 0)) * e.x + std::fabs(m(row, 1)) * e.y + std::fabs(m(row, 2)) * e.z;
    dv::Bounds b;
    b.center = c;
    b.extents = ext;
    return b;
}

} // namespace dv
