// What code below the chest registry asks of it: whether a chest (in this location or another)
// holds an item, and putting an item into one. The registry answers before the raise returns.
#pragma once

#include "engine/core/Event.h"
#include "items/SerializedItem.h"

#include <string>

namespace Duskvane {

struct ChestRequests {
    /// Sets `holds` when the chest holds an item made from the template; left as it is with no registry.
    static dv::Event<const std::string&, const std::string&, bool&>& OnContainsAsked();
    static dv::Event<const std::string&, const SerializedItem&>& OnAddRequested();

    /// The registry's answer, false when the scene has none.
    static bool Contains(const std::string& chestUniqueId, const std::string& itemId) {
        bool holds = false;
        OnContainsAsked().Invoke(chestUniqueId, itemId, holds);
        return holds;
    }
};

} // namespace Duskvane
