/*
 * Holds the registered component types, finds them by name or C++ class, and supplies the hooks
 * that clone, remap and name components and give their manager key. byName owns the types while
 * the other two maps only point at them; nothing is ever removed, so those pointers and the
 * references returned by Add stay valid.
 */
#include "engine/assets/ComponentRegistry.h"

#include "engine/core/Log.h"

#include <cxxabi.h>

#include <cstdlib>
#include <map>
#include <typeindex>
#include <unordered_map>

namespace dv {

namespace {

struct Registry {
    std::map<std::string, std::unique_ptr<ComponentType>, std::less<>> byName;
    std::unordered_map<std::type_index, const ComponentType*> byType;
    /// The same by address of the type_info: cloning asks once per component, and hashing the
    /// type's name each time shows in the instantiation benchmark.
    std::unordered_map<const std::type_info*, const ComponentType*> byAddress;
};

Registry& R() {
    static Registry registry;
    return registry;
}

const ComponentType* TypeOf(const Component& c) {
    // typeid gives the object's actual class, so an unregistered subclass is not found as its
    // registered base.
    return ComponentRegistry::Find(typeid(c));
}

std::unique_ptr<Component> CloneReflected(const Component& c) {
    const ComponentType* type = TypeOf(c);
    return type ? type->CloneOf(c) : nullptr;
}

void RemapReflected(Component& c, const HandleRemap& remap) {
    if (const ComponentType* type = TypeOf(c)) type->RemapReferences(c, remap);
}

const char* ReflectedTypeName(const Component& c) {
    const ComponentType* type = TypeOf(c);
    // The pointer stays valid because the name belongs to a type the registry keeps.
    return type ? type->Name().c_str() : "Component";
}

const std::type_info* ReflectedManagerKey(const Component& c) {
    const ComponentType* type = TypeOf(c);
    return type ? type->ManagerKey() : nullptr;
}

} // namespace

std::string ComponentRegistry::NameOf(const std::type_info& type) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : type.name();
    // __cxa_demangle allocates its result with malloc, so it is copied and then freed; free
    // accepts the null left by a failure.
    std::free(demangled);
    return name;
}

std::string_view ComponentRegistry::ShortName(std::string_view name) {
    const size_t colons = name.rfind("::");
    // "dv::Transform" becomes "Transform". The result views the caller's string, which must
    // outlive it.
    return colons == std::string_view::npos ? name : name.substr(colons + 2);
}

const ComponentType& ComponentRegistry::Add(std::unique_ptr<ComponentType> type) {
    Registry& r = R();
    // The first registration installs the hooks, so they are in place before any registered type
    // can be looked up.
    if (r.byName.empty())
        SetReflectionHooks({&CloneReflected, &RemapReflected, &ReflectedTypeName, &ReflectedManagerKey});
    // The first type under a name is kept and the new one is destroyed on return, whether it is
    // the same class again or a clash.
    if (auto it = r.byName.find(type->Name()); it != r.byName.end()) {
        if (it->second->Type() != type->Type())
            Log::Error("two component classes register as '", type->Name(), "'; the second is ignored");
        return *it->second;
    }
    // Taken before the move below; the object stays at its heap address when byName takes
    // ownership.
    const ComponentType& added = *type;
    r.byType[std::type_index(added.Type())] = &added;
    r.byAddress.clear(); // it may remember this type as unregistered
    r.byName.emplace(added.Name(), std::move(type));
    return added;
}

const ComponentType* ComponentRegistry::Find(std::string_view name) {
    Registry& r = R();
    auto it = r.byName.find(name);
    return it == r.byName.end() ? nullptr : it->second.get();
}

const ComponentType* ComponentRegistry::Find(const std::type_info& type) {
    Registry& r = R();
    if (auto hit = r.byAddress.find(&type); hit != r.byAddress.end()) return hit->second;
    auto it = r.byType.find(std::type_index(type));
    const ComponentType* found = it == r.byType.end() ? nullptr : it->second;
    // A miss is remembered as null too, so unregistered classes also skip the slower lookup until
    // Add clears the map.
    r.byAddress.emplace(&type, found);
    return found;
}

std::unique_ptr<Component> ComponentRegistry::Create(std::string_view name) {
    if (const ComponentType* type = Find(name)) return type->Create();
    Log::Error("no component class is registered as '", name, "'");
    return nullptr;
}

std::vector<std::string> ComponentRegistry::Names() {
    std::vector<std::string> out;
    for (const auto& [name, type] : R().byName)
        out.push_back(name);
    return out;
}

} // namespace dv
