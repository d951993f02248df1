// Holds the mesh a MeshRenderer on the same object draws (shared between objects). Set it in code,
// or name it in data: a built-in shape ("Box", "Sphere", ...) or a mesh asset path (OBJ or glTF).
#pragma once

#include "engine/core/Component.h"
#include "engine/render/Mesh.h"
#include "engine/render/PrimitiveMeshes.h"

#include <memory>
#include <string>

namespace dv {

template <class T, class Owner> class TypeBuilder;

class MeshFilter : public ComponentT<MeshFilter> {
public:
    std::shared_ptr<Mesh> sharedMesh; ///< when set, `mesh` is not looked at
    std::string mesh;                 ///< data: shape name or OBJ asset path

    /// Shorthand for sharedMesh = the shared primitive.
    void SetPrimitive(PrimitiveType type) { sharedMesh = PrimitiveMeshes::Get(type); }
    /// sharedMesh, else the shape or asset `mesh` names (looked up once; null, logged, when missing).
    std::shared_ptr<Mesh> GetMesh() const;

    static void Reflect(TypeBuilder<MeshFilter, Component>& b);

private:
    mutable std::shared_ptr<Mesh> resolved_;
    mutable std::string resolvedFrom_;
};

} // namespace dv
