// What kind of ground lies under a point: the tag of the first collider straight below, within
// 1.25 units, on the "Default" and "Water" layers. Jump landing and footstep sounds ask it.
#pragma once

#include "engine/math/Vector3.h"

#include <cstdint>
#include <optional>
#include <string>

namespace Duskvane {

class GroundTagExtension {
public:
    static constexpr float rayDistance = 1.25f;

    GroundTagExtension() = delete;

    /// The tag of the ground collider hit first below `agentPosition`, or none within reach.
    static std::optional<std::string> GetGroundTag(const dv::Vector3& agentPosition);

private:
    static uint32_t LayerMask(); ///< "Default" and "Water", built once
};

} // namespace Duskvane
