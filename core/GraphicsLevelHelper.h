// The default graphics quality of a device, from its platform and memory.
#pragma once

#include "core/GameSettings.h"

#include <string_view>

namespace Duskvane::Helpers {

class GraphicsLevelHelper {
public:
    static constexpr int maxLowGraphicsMemory = 3072;    ///< megabytes
    static constexpr int maxMiddleGraphicsMemory = 8192; ///< megabytes

    static TypeQualityLevel GetGraphicsLevelByDevice();
    /// Off Android always High; on Android by memory: <= 3072 Low, > 8192 High, else Middle.
    static TypeQualityLevel GetGraphicsLevelFor(std::string_view platform, int memoryMB);
};

} // namespace Duskvane::Helpers
