/*
 * Lists the enabled lights of the active scene and picks the sun from that list, searching afresh
 * on each call.
 */
#include "engine/render/Light.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Engine.h"

namespace dv {

void Light::Reflect(TypeBuilder<Light, Component>& b) {
    b.Field("type", &Light::type)
        .Field("color", &Light::color)
        .Field("intensity", &Light::intensity)
        .Field("range", &Light::range);
}

std::vector<Light*> Light::ActiveLights() {
    if (!Engine::HasCurrent()) return {};
    std::vector<Light*> all = Engine::Current().ActiveScene().FindObjectsOfType<Light>();
    std::erase_if(all, [](Light* l) { return !l->Enabled(); });
    return all;
}

Light* Light::Sun() {
    Light* best = nullptr;
    for (Light* l : ActiveLights())
        if (l->type == LightType::Directional && (!best || l->intensity > best->intensity)) best = l;
    return best;
}

} // namespace dv
