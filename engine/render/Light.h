// A light source. The renderer lights lit materials with the brightest enabled directional light
// (the sun) and up to four point lights, on top of RenderSettings' ambient colour.
#pragma once

#include "engine/assets/EnumNames.h"
#include "engine/core/Component.h"
#include "engine/math/Color.h"

#include <vector>

namespace dv {

enum class LightType { Directional, Point };
DV_ENUM_NAMES(LightType, {"Directional", LightType::Directional}, {"Point", LightType::Point})

template <class T, class Owner> class TypeBuilder;

class Light : public ComponentT<Light> {
public:
    LightType type = LightType::Directional;
    Color color = Color::white();
    float intensity = 1.0f;
    float range = 10.0f; ///< point lights: world units at which the light has faded to nothing

    /// Enabled lights on active objects of the current scene, in creation order.
    static std::vector<Light*> ActiveLights();
    /// The directional light with the highest intensity, or null.
    static Light* Sun();

    static void Reflect(TypeBuilder<Light, Component>& b);
};

} // namespace dv
