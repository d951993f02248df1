// Every component class registers once under its class name, in its folder's list of
// components (engine/assets/EngineComponents.cpp, core/CoreComponents.cpp, ...), which the
// programs call at start-up (docs/architecture.md). The registry then creates components by name
// (data files, dialog scripts, saved AI states), knows their reflected fields (see TypeBuilder.h),
// and gives every registered class Clone() and RemapReferences() for free: reflected fields are
// copied and handle fields remapped.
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
    /// Registers T under its class name (namespaces dropped). T needs a default constructor; its
    /// fields come from `static void Reflect(dv::TypeBuilder<T>&)` when it declares one.
    /// Registering the same class again does nothing.
    template <class T> static const ComponentType& Register() { return Register<T>(NameOf(typeid(T))); }
    /// The same under a name of one's own (tests use it to provoke a clash).
    template <class T> static const ComponentType& Register(std::string_view name) {
        static_assert(std::is_base_of_v<Component, T>, "only components register");
        static_assert(std::is_default_constructible_v<T>,
                      "a registered component needs a default constructor");
        if (const ComponentType* known = Find(typeid(T)); known && known->Name() == ShortName(name))
            return *known;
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
    /// Registers T as one of a scene's managers: each scene finds it under T, and under `Key` when
    /// it stands in for that base, through dv::Managers once it wakes.
    template <class T, class Key = T> static const ComponentType& RegisterManager() {
        static_assert(std::is_base_of_v<Key, T>, "a manager stands in for a base class only");
        const ComponentType& type = Register<T>();
        const_cast<ComponentType&>(type).SetManagerKey(&typeid(Key));
        return type;
    }

    /// The class registered under `name`, or null.
    static const ComponentType* Find(std::string_view name);
    static const ComponentType* Find(const std::type_info& type);
    /// A new component of the named class; null with an error logged when no class has that name.
    static std::unique_ptr<Component> Create(std::string_view name);
    /// Every registered class name, sorted.
    static std::vector<std::string> Names();

private:
    static std::string NameOf(const std::type_info& type);
    static std::string_view ShortName(std::string_view name);
    static const ComponentType& Add(std::unique_ptr<ComponentType> type);
};

/// The engine's own component classes (transforms, renderers, colliders, the interface...).
/// Every program calls it once before it loads a scene; the game's list calls it too.
void RegisterEngineComponents();

} // namespace dv

/// A component registered from a static initialiser would be lost when the linker drops its
/// file from the archive, so this form only says where the registration goes.
#define DV_REGISTER_COMPONENT(T)                                                                             \
    static_assert(sizeof(T) == 0, "add " #T " to its folder's component list (docs/architecture.md)");
