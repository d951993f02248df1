// Holds the mesh a MeshRenderer on the same object draws (shared between objects).
#pragma once

#include "engine/core/Component.h"
#include "engine/render/Mesh.h"
#include "engine/render/PrimitiveMeshes.h"

#include <memory>

namespace dv {

class MeshFilter : public ComponentT<MeshFilter> {
public:
    std::shared_ptr<Mesh> sharedMesh;

    /// Shorthand for sharedMesh = the shared primitive.
    void SetPrimitive(PrimitiveType type) { sharedMesh = PrimitiveMeshes::Get(type); }

    const char* TypeName() const override { return "MeshFilter"; }
};

} // namespace dv
