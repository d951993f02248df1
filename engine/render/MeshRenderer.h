// Draws the mesh of the MeshFilter on its object with its material.
#pragma once

#include "engine/render/MeshFilter.h"
#include "engine/render/Renderer.h"

namespace dv {

class MeshRenderer : public ComponentT<MeshRenderer, Renderer> {
public:
    /// The MeshFilter's mesh, or null.
    std::shared_ptr<Mesh> GetMesh() const;
    dv::Bounds LocalBounds() const override;

    static void Reflect(TypeBuilder<MeshRenderer, Component>& b);
};

} // namespace dv
