// Every component class registers once under its class name, in its .cpp:
//   DV_REGISTER_COMPONENT(SandboxDrifter)
// The registry then creates components by name (data files, dialog scripts, saved AI states),
// knows their reflected fields (see TypeBuilder.h), and gives every registered class Clone() and
// RemapReferences() for free: reflected fields are copied and handle fields remapped.
#pragma once

#include "engine/assets/ComponentType.h"
#include "engine/assets/TypeBuilder.h"

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace dv {

class ComponentRegistry {
public:
    /// Registers T under `name` (namespace qualifiers are dropped). T needs a default constructor;
    /// its fields come from `static void Reflect(dv::TypeBuilder<T>&)` when it declares one.
    template <class T> static const ComponentType& Register(std::string_view name) {
        static_assert(std::is_base_of_v<Component, T>, "only components register");
        static_assert(std::is_default_constructible_v<T>,
                      "a registered component needs a default constructor");
        auto type = std::make_unique<ComponentType>(
            std::string(ShortName(name)), typeid(T),
            []() -> std::unique_ptr<Component> { return std::make_unique<T>(); },
            std::is_base_of_v<Transform, T>);
        if constexpr (requires { &T::Reflect; }) {
            static_assert(
                requires { static_cast<void (*)(TypeBuilder<T>&)>(&T::Reflect); },
                "declare static void Reflect(dv::TypeBuilder<T>&) - a base's fields come with "
                "b.Inherit<Base>()");
            TypeBuilder<T> builder(type->Fields());
            T::Reflect(builder);
        }
        return Add(std::move(type));
    }

    /// The class registered under `name`, or null.
    static const ComponentType* Find(std::string_view name);
    static const ComponentType* Find(const std::type_info& type);
    /// A new component of the named class; null with an error logged when no class has that name.
    static std::unique_ptr<Component> Create(std::string_view name);
    /// Every registered class name, sorted.
    static std::vector<std::string> Names();

private:
    static std::string_view ShortName(std::string_view name);
    static const ComponentType& Add(std::unique_ptr<ComponentType> type);
};

} // namespace dv

#define DV_REGISTER_COMPONENT_JOIN(T, n)                                                                     \
    [[maybe_unused]] static const ::dv::ComponentType& dvRegisteredComponent##n =                            \
        ::dv::ComponentRegistry::Register<T>(#T);
#define DV_REGISTER_COMPONENT_AT(T, n) DV_REGISTER_COMPONENT_JOIN(T, n)
/// Registers a component class under its name; write it once, in the class's .cpp.
#define DV_REGISTER_COMPONENT(T) DV_REGISTER_COMPONENT_AT(T, __COUNTER__)
