/*
 * Maps a class key to a weak handle, so a destroyed manager reads as null and its entry needs no
 * removal.
 */
#include "engine/core/ManagerRegistry.h"

#include "engine/core/Component.h"
#include "engine/core/Log.h"

namespace dv {

void ManagerRegistry::Add(const std::type_info& key, Component& manager, const std::string& sceneName) {
    Handle<Component>& slot = managers_[std::type_index(key)];
    // A dead predecessor reads as null and adding the same manager twice is no conflict, so
    // neither warns.
    if (Component* old = slot.Get(); old && old != &manager)
        Log::Warning("the scene '", sceneName, "' has two ", manager.TypeName(), " (on '", old->Name(),
                     "' and '", manager.Name(), "'); the one on '", manager.Name(), "' is used");
    slot = &manager;
}

Component* ManagerRegistry::Find(const std::type_info& key) const {
    auto it = managers_.find(std::type_index(key));
    return it == managers_.end() ? nullptr : it->second.Get();
}

} // namespace dv
