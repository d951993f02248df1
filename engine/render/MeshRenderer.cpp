#include "engine/render/MeshRenderer.h"

#include "engine/core/GameObject.h"

namespace dv {

Mesh* MeshRenderer::GetMesh() const {
    const MeshFilter* filter = GetComponent<MeshFilter>();
    return filter ? filter->sharedMesh.get() : nullptr;
}

dv::Bounds MeshRenderer::LocalBounds() const {
    const Mesh* mesh = GetMesh();
    return mesh ? mesh->LocalBounds() : dv::Bounds();
}

} // namespace dv
