// How game code finds the managers of the current scene:
//   Managers::Get<ItemsManager>()   the scene needs it: null, and an error naming the class and
//                                   the scene (once per scene), when the scene has none;
//   Managers::Find<ItemsManager>()  it may be absent (the menu has no items): null, quietly.
// Which classes are managers their registration says (ComponentRegistry::RegisterManager); the
// scene lists each one as it wakes.
#pragma once

#include <typeinfo>

namespace dv {

class Component;

class Managers {
public:
    template <class T> static T* Get() { return static_cast<T*>(Require(typeid(T))); }
    template <class T> static T* Find() { return static_cast<T*>(Lookup(typeid(T))); }

private:
    static Component* Require(const std::type_info& key);
    static Component* Lookup(const std::type_info& key);
};

} // namespace dv
