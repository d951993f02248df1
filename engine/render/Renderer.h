// Base of everything the front end draws in the 3D view: switched on and off as a component,
// with its shared materials, its world bounds and its place in the scene's lightmaps.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Bounds.h"
#include "engine/math/Vector4.h"
#include "engine/render/Material.h"

#include <memory>
#include <string>
#include <vector>

namespace dv {

template <class T, class Owner> class TypeBuilder;

class Renderer : public Component {
public:
    Renderer() = default;
    Renderer(const Renderer& other);

    /// The first shared material; without one, the material asset `material` names (null when
    /// there is neither).
    std::shared_ptr<Material> SharedMaterial() const;
    void SetSharedMaterial(std::shared_ptr<Material> material);
    /// The material of sub-mesh `index`: the shared one set there, else the asset `materials` names
    /// there (the first also falls back on `material`); null when there is none.
    std::shared_ptr<Material> SharedMaterialAt(size_t index) const;
    /// How many sub-meshes have a material slot (a slot may still be empty).
    size_t MaterialCount() const;
    /// This renderer's own copy of its first material, made from the shared one on first use (so
    /// changing it touches no other renderer). Null when there is no material.
    Material* GetMaterial();
    /// Own copies of every material, as GetMaterial makes the first; empty slots are left out.
    std::vector<Material*> GetMaterials();

    /// World-space box around what is drawn.
    dv::Bounds Bounds() const;
    /// Box in the object's own space.
    virtual dv::Bounds LocalBounds() const = 0;

    std::vector<std::shared_ptr<Material>> sharedMaterials; ///< one per sub-mesh (null: see `materials`)
    std::string material;                                   ///< data: material asset path
    std::vector<std::string> materials;                     ///< data: material asset paths, one per sub-mesh
    int lightmapIndex = -1;                                 ///< into Lightmaps::Textures(); -1 = none
    Vector4 lightmapScaleOffset{1, 1, 0, 0};                ///< uv2 * (x, y) + (z, w)

    static void Reflect(TypeBuilder<Renderer, Component>& b);

private:
    Material* OwnMaterial(size_t index);
    std::vector<bool> ownsMaterial_; ///< sharedMaterials[i] is this renderer's instance
};

} // namespace dv
