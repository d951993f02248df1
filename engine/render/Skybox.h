// A sky for one camera: on the camera's object it replaces RenderSettings' sky material.
#pragma once

#include "engine/core/Component.h"
#include "engine/render/Material.h"

#include <memory>

namespace dv {

class Skybox : public ComponentT<Skybox> {
public:
    std::shared_ptr<Material> material; ///< a MaterialShader::Skybox material

    const char* TypeName() const override { return "Skybox"; }
};

} // namespace dv
