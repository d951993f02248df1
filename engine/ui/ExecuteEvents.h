// Delivery of interface events to handler components: to one object, or to the first object from
// a given one upward that has a handler. Only enabled components on active objects are called. A
// handler that throws is logged with the object's name and the rest still run: a broken handler
// must not take the frame loop down.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/UiCast.h"

#include <exception>
#include <utility>
#include <vector>

namespace dv {

class ExecuteEvents {
public:
    template <class H> static bool CanHandle(const GameObject& go) {
        if (!go.ActiveInHierarchy()) return false;
        for (const auto& c : go.Components())
            if (c->IsActiveAndEnabled() && UiCast::To<H>(c.get())) return true;
        return false;
    }

    /// The first object from `root` upward with an enabled handler of type H, or null.
    template <class H> static GameObject* GetEventHandler(GameObject* root) {
        for (Transform* t = root ? &root->GetTransform() : nullptr; t; t = t->Parent())
            if (CanHandle<H>(t->GetGameObject())) return &t->GetGameObject();
        return nullptr;
    }

    /// Calls `call(H&)` on each enabled handler of `target`; true when there was one.
    template <class H, class F> static bool Execute(GameObject* target, F&& call) {
        if (!target || !target->ActiveInHierarchy()) return false;
        struct Entry {
            Handle<Component> owner;
            H* handler;
        };
        std::vector<Entry> handlers; // a handler may add components while we call
        for (const auto& c : target->Components())
            if (auto* h = UiCast::To<H>(c.get()); h && c->IsActiveAndEnabled())
                handlers.push_back({Handle<Component>(c.get()), h});
        for (auto& e : handlers) {
            Component* c = e.owner.Get();
            if (!c || !c->IsActiveAndEnabled()) continue;
            try {
                call(*e.handler);
            } catch (const std::exception& ex) {
                Log::Error("interface event handler ", c->TypeName(), " on '", c->Name(),
                           "' threw: ", ex.what());
            } catch (...) {
                Log::Error("interface event handler ", c->TypeName(), " on '", c->Name(), "' threw");
            }
        }
        return !handlers.empty();
    }

    /// Execute on GetEventHandler<H>(root); returns the object that handled it, or null.
    template <class H, class F> static GameObject* ExecuteHierarchy(GameObject* root, F&& call) {
        GameObject* target = GetEventHandler<H>(root);
        if (target) Execute<H>(target, std::forward<F>(call));
        return target;
    }
};

} // namespace dv
