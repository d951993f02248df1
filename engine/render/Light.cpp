#include "engine/render/Light.h"

#include "engine/core/Engine.h"

namespace dv {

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
