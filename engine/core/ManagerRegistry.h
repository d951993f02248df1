// The managers of one scene (the game manager, the item manager, the text tables...), found by
// their class. The engine adds each one as it wakes, so a scene's set is complete once it has
// loaded; which classes are managers their registration says (ComponentRegistry::RegisterManager).
// Game code reaches them through dv::Managers (engine/scene/Managers.h).
#pragma once

#include "engine/core/Object.h"

#include <string>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <unordered_set>

namespace dv {

class Component;

class ManagerRegistry {
public:
    /// Makes `manager` the one found under `key`. A second live one replaces the first, with a
    /// warning: a scene carries one of each.
    void Add(const std::type_info& key, Component& manager, const std::string& sceneName);
    /// The live manager under `key`, or null.
    Component* Find(const std::type_info& key) const;
    /// True the first time `key` is reported missing in this scene, so that its error is logged
    /// once rather than every frame.
    bool FirstMiss(const std::type_info& key) { return missed_.insert(std::type_index(key)).second; }

private:
    std::unordered_map<std::type_index, Handle<Component>> managers_;
    std::unordered_set<std::type_index> missed_;
};

} // namespace dv
