/*
 * Draws its geometry from the MeshFilter on the same object, asking on each call so a changed
 * filter takes effect at once; without a mesh the bounds are default ones.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/GameObject.h"

namespace dv {

void MeshRenderer::Reflect(TypeBuilder<MeshRenderer, Component>& b) {
    b.Inherit<Renderer>();
}

std::shared_ptr<Mesh> MeshRenderer::GetMesh() const {
    const MeshFilter* filter = GetComponent<MeshFilter>();
    return filter ? filter->GetMesh() : nullptr;
}

dv::Bounds MeshRenderer::LocalBounds() const {
    const std::shared_ptr<Mesh> mesh = GetMesh();
    return mesh ? mesh->LocalBounds() : dv::Bounds();
}

} // namespace dv
