#include "engine/scene/Managers.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace dv {

Component* Managers::Lookup(const std::type_info& key) {
    // Without an engine there is no scene, and so nothing to find.
    return Engine::HasCurrent() ? Engine::Current().ActiveScene().Managers().Find(key) : nullptr;
}

Component* Managers::Require(const std::type_info& key) {
    if (!Engine::HasCurrent()) return nullptr;
    Scene& scene = Engine::Current().ActiveScene();
    if (Component* found = scene.Managers().Find(key)) return found;
    if (scene.Managers().FirstMiss(key)) {
        const ComponentType* type = ComponentRegistry::Find(key);
        Log::Error("the scene '", scene.Name(), "' has no ", type ? type->Name().c_str() : key.name(),
                   type && !type->ManagerKey() ? " (its class is not registered as a manager)" : "");
    }
    return nullptr;
}

} // namespace dv
