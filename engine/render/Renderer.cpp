/*
 * Works out which material each sub-mesh uses and where the drawn object lies in the world. A
 * material is either set as an object or named by asset path; renderers naming the same path share
 * the cached object until OwnMaterial gives one of them a private copy. ownsMaterial_ runs
 * parallel to sharedMaterials but may be shorter, and a missing entry means not owned.
 */
#include "engine/render/Renderer.h"

#include "engine/assets/TypeBuilder.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderAssets.h"

#include <algorithm>
#include <cmath>

namespace dv {

void Renderer::Reflect(TypeBuilder<Renderer, Component>& b) {
    b.Field("material", &Renderer::material)
        .Field("materials", &Renderer::materials)
        .Field("lightmapIndex", &Renderer::lightmapIndex)
        .Field("lightmapScaleOffset", &Renderer::lightmapScaleOffset);
}

Renderer::Renderer(const Renderer& other)
    : Component(other), sharedMaterials(other.sharedMaterials), material(other.material),
      materials(other.materials), lightmapIndex(other.lightmapIndex),
      lightmapScaleOffset(other.lightmapScaleOffset), ownsMaterial_(other.ownsMaterial_) {
    // A clone gets its own instances too, as the original had them.
    for (size_t i = 0; i < ownsMaterial_.size() && i < sharedMaterials.size(); ++i)
        if (ownsMaterial_[i] && sharedMaterials[i])
            sharedMaterials[i] = std::make_shared<Material>(*sharedMaterials[i]);
}

std::shared_ptr<Material> Renderer::SharedMaterial() const {
    return SharedMaterialAt(0);
}

std::shared_ptr<Material> Renderer::SharedMaterialAt(size_t index) const {
    if (index < sharedMaterials.size() && sharedMaterials[index]) return sharedMaterials[index];
    const std::string* path = index < materials.size() && !materials[index].empty() ? &materials[index]
                              : index == 0 && !material.empty()                     ? &material
                                                                                    : nullptr;
    // The asset found is not stored in the slot, so a later call follows a changed path or a
    // cleared cache.
    return path ? RenderAssets::FindMaterial(*path) : nullptr;
}

size_t Renderer::MaterialCount() const {
    return std::max({sharedMaterials.size(), materials.size(), material.empty() ? size_t(0) : size_t(1)});
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    if (sharedMaterials.empty()) sharedMaterials.resize(1);
    sharedMaterials[0] = std::move(material);
    // The slot now holds the caller's object. If the flag stayed set, GetMaterial would hand out
    // that shared object as if it were a private copy.
    if (!ownsMaterial_.empty()) ownsMaterial_[0] = false;
}

// Copies the material on first use and returns the same copy afterwards. The copy fills the slot,
// so it takes precedence over the asset paths from then on. The slot owns it: do not keep the
// pointer after the slot is replaced.
Material* Renderer::OwnMaterial(size_t index) {
    const std::shared_ptr<Material> shared = SharedMaterialAt(index);
    if (!shared) return nullptr;
    if (sharedMaterials.size() <= index) sharedMaterials.resize(index + 1);
    if (ownsMaterial_.size() <= index) ownsMaterial_.resize(index + 1, false);
    if (!ownsMaterial_[index]) {
        sharedMaterials[index] = std::make_shared<Material>(*shared);
        ownsMaterial_[index] = true;
    }
    return sharedMaterials[index].get();
}

Material* Renderer::GetMaterial() {
    return OwnMaterial(0);
}

std::vector<Material*> Renderer::GetMaterials() {
    std::vector<Material*> own;
    for (size_t i = 0, n = MaterialCount(); i < n; ++i)
        if (Material* m = OwnMaterial(i)) own.push_back(m);
    return own;
}

dv::Bounds Renderer::Bounds() const {
    const dv::Bounds local = LocalBounds();
    const Matrix4x4 m = GetTransform().LocalToWorldMatrix();
    // Transformed box: the centre moves, the extents grow by the absolute rotation-scale part.
    const Vector3 c = m.MultiplyPoint3x4(local.center);
    const Vector3 e = local.extents;
    // A unit box turned 45 degrees about Y has extents of 0.5, so its x extent becomes 0.707 * 0.5
    // + 0.707 * 0.5 = 0.707. Absolute values stop terms of opposite sign from cancelling and keep
    // mirrored scales from giving negative extents.
    Vector3 ext;
    for (int row = 0; row < 3; ++row)
        ext[row] = std::fabs(m(row, 0)) * e.x + std::fabs(m(row, 1)) * e.y + std::fabs(m(row, 2)) * e.z;
    dv::Bounds b;
    b.center = c;
    b.extents = ext;
    return b;
}

} // namespace dv
