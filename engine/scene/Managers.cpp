#include "engine/scene/Managers.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace dv {

namespace {
/// A base that only stands in for managers is not registered itself: name it from its type.
std::string ReadableName(const std::type_info& key) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(key.name(), nullptr, nullptr, &status),
                                                std::free);
    std::string text = status == 0 && name ? name.get() : key.name();
    if (const size_t colon = text.rfind("::"); colon != std::string::npos) text.erase(0, colon + 2);
    return text;
}
} // namespace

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
        Log::Error("the scene '", scene.Name(), "' has no ", type ? type->Name() : ReadableName(key),
                   type && !type->ManagerKey() ? " (its class is not registered as a manager)" : "");
    }
    return nullptr;
}

} // namespace dv
