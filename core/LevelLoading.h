// The moment a location has finished restoring its save. The loader raises it; code below the
// loader (the day look, the nature colours, the loading overlay) listens without knowing it.
#pragma once

#include "engine/core/Event.h"

#include <string>

namespace Duskvane {

struct LevelLoading {
    static inline dv::Event<> OnLoadingComplete;
    /// A load stopped before it changed anything; the text says why, for the player.
    static inline dv::Event<const std::string&> OnLoadingFailed;
};

} // namespace Duskvane
