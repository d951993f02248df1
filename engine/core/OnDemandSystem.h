// Engine systems made on first use (input, animation, audio...): one per engine, registered with
// it the moment something asks. The engine does not own its systems, so these live in a table per
// type; an entry whose engine is gone is dropped the next time a new engine asks.
#pragma once

#include "engine/core/Engine.h"

#include <memory>
#include <vector>

namespace dv {

/// The system of type T for `engine`, created and registered on first use. T must not touch its
/// engine from its destructor (it may outlive it).
template <class T> T& OnDemandSystem(Engine& engine) {
    struct Entry {
        Engine* engine;
        std::unique_ptr<T> system;
    };
    static std::vector<Entry> table;
    T* registered = engine.template FindSystem<T>();
    for (auto it = table.begin(); it != table.end(); ++it) {
        if (it->engine != &engine) continue;
        if (registered == it->system.get()) return *registered;
        // A dead engine at the same address: its system is stale.
        table.erase(it);
        break;
    }
    if (registered) return *registered; // made and registered by hand
    auto made = std::make_unique<T>();
    T& ref = *made;
    table.push_back(Entry{&engine, std::move(made)});
    engine.AddSystem(&ref);
    return ref;
}

} // namespace dv
