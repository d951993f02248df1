// The moment a location has finished restoring its save. The loader raises it; code below the
// loader (the day look, the nature colours, the loading overlay) listens without knowing it.
#pragma once

#include "engine/core/Event.h"

namespace Duskvane {

struct LevelLoading {
    static inline dv::Event<> OnLoadingComplete;
};

} // namespace Duskvane
