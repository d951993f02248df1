// The look of a scene as data: put on one object of a scene file, it sets RenderSettings (fog,
// ambient light, sky) and installs the scene's lightmaps when the scene wakes. The game may
// change RenderSettings afterwards (the day cycle does); this component does not watch them.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/render/RenderSettings.h"

#include <string>
#include <vector>

namespace dv {

template <class T, class Owner> class TypeBuilder;

class SceneRenderSettings : public ComponentT<SceneRenderSettings> {
public:
    bool fog = false;
    FogMode fogMode = FogMode::Linear;
    Color fogColor{0.5f, 0.5f, 0.5f, 1.0f};
    float fogStartDistance = 0.0f;
    float fogEndDistance = 300.0f;
    float fogDensity = 0.01f;
    Color ambientLight{0.21f, 0.23f, 0.26f, 1.0f};
    std::string skybox;                 ///< material asset path; empty = no sky
    std::vector<std::string> lightmaps; ///< texture asset paths, by lightmap index

    /// Sets RenderSettings and installs the lightmaps now (Awake does it once).
    void Apply() const;

    void Awake() override { Apply(); }
    static void Reflect(TypeBuilder<SceneRenderSettings, Component>& b);
};

} // namespace dv
