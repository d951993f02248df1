/*
 * Chooses the quality level used while the player has stored none.
 */
#include "core/GraphicsLevelHelper.h"

#include "engine/platform/Device.h"

namespace Duskvane::Helpers {

TypeQualityLevel GraphicsLevelHelper::GetGraphicsLevelByDevice() {
    return GetGraphicsLevelFor(dv::Device::PlatformName(), dv::Device::SystemMemoryMB());
}

TypeQualityLevel GraphicsLevelHelper::GetGraphicsLevelFor(std::string_view platform, int memoryMB) {
    if (platform != "Android") return TypeQualityLevel::High;
    // Both limits fall to the lower level: 3072 MB is Low, 3073 to 8192 Middle, 8193 High.
    if (memoryMB <= maxLowGraphicsMemory) return TypeQualityLevel::Low;
    if (memoryMB > maxMiddleGraphicsMemory) return TypeQualityLevel::High;
    return TypeQualityLevel::Middle;
}

} // namespace Duskvane::Helpers
