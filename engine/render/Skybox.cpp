/*
 * Picks the sky material for one camera, a material set in code winning over the asset path that
 * data may name.
 */
#include "engine/render/Skybox.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/render/RenderAssets.h"

namespace dv {

void Skybox::Reflect(TypeBuilder<Skybox, Component>& b) {
    b.Field("material", &Skybox::material);
}

std::shared_ptr<Material> Skybox::GetMaterial() const {
    if (sharedMaterial) return sharedMaterial;
    return material.empty() ? nullptr : RenderAssets::FindMaterial(material);
}

} // namespace dv
