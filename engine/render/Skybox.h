// A sky for one camera: on the camera's object it replaces RenderSettings' sky material.
#pragma once

#include "engine/core/Component.h"
#include "engine/render/Material.h"

#include <memory>
#include <string>

namespace dv {

template <class T, class Owner> class TypeBuilder;

class Skybox : public ComponentT<Skybox> {
public:
    std::shared_ptr<Material> sharedMaterial; ///< a MaterialShader::Skybox material
    std::string material;                     ///< data: its asset path, when sharedMaterial is not set

    /// sharedMaterial, else the material asset `material` names (null when there is neither).
    std::shared_ptr<Material> GetMaterial() const;

    static void Reflect(TypeBuilder<Skybox, Component>& b);
};

} // namespace dv
