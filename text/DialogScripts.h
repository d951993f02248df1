// The closed set of story scripts a dialog file may start. A phrase names a script by its class
// name; only a class registered here is ever created, and the name is checked before anything is.
// The story registers its scripts at start-up; the content check also knows the names the story's
// dialogs use, so dialog files can be checked before every script is written.
#pragma once

#include "engine/core/GameObject.h"
#include "text/ILaunchFromDialog.h"

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

namespace Duskvane {

class DialogScripts {
public:
    using Factory = std::function<ILaunchFromDialog*(dv::GameObject& attachTo)>;

    /// Registers the component class T under `name` (its class name).
    template <class T> static void Register(std::string_view name) {
        static_assert(std::is_base_of_v<ILaunchFromDialog, T> && std::is_base_of_v<dv::Component, T>,
                      "a dialog script is a component that implements ILaunchFromDialog");
        Add(name, [](dv::GameObject& attachTo) -> ILaunchFromDialog* { return attachTo.AddComponent<T>(); });
    }
    static void Add(std::string_view name, Factory factory);
    /// Drops a registration (tests that register a script of their own).
    static void Remove(std::string_view name);

    static bool IsRegistered(std::string_view name);
    /// Registered, or one of the names the story's dialogs launch.
    static bool IsKnown(std::string_view name);
    /// The script names the story's dialogs launch, whether or not their classes are registered yet.
    static std::span<const std::string_view> StoryScriptNames();

    /// Creates the script on `attachTo`; null with `error` set when `name` is not registered.
    static ILaunchFromDialog* Launch(std::string_view name, dv::GameObject& attachTo, std::string& error);
};

} // namespace Duskvane
