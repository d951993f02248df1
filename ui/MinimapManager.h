// The minimap's target: where the story wants the player to go. The map's picture, the player's
// mark and the big map are drawn from here.
#pragma once

#include "core/MyBehaviour.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Managers.h"

#include <optional>

namespace Duskvane {

class MinimapManager : public dv::ComponentT<MinimapManager, MyBehaviour> {
public:
    static MinimapManager* Instance() { return dv::Managers::Get<MinimapManager>(); }

    /// A world position to point at; none clears the target.
    void SetNewTarget(std::optional<dv::Vector3> target) { this->target = target; }
    const std::optional<dv::Vector3>& Target() const { return target; }

    static void Reflect(dv::TypeBuilder<MinimapManager>&) {}

private:
    std::optional<dv::Vector3> target;
};

} // namespace Duskvane
