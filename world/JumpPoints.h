// The places of a location where the player can appear: index i is jump point i, named by travel
// saves and the location's exits.
#pragma once

#include "core/MyBehaviour.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/core/Transform.h"
#include "engine/scene/Managers.h"

#include <optional>
#include <vector>

namespace Duskvane {

class JumpPoints : public dv::ComponentT<JumpPoints, MyBehaviour> {
public:
    static JumpPoints* Instance() { return dv::Managers::Get<JumpPoints>(); }

    std::vector<dv::Handle<dv::Transform>> Points;

    /// The transform of jump point `index`, or null when the index lies outside Points or names
    /// a point that is gone.
    dv::Transform* Point(int index) const;

    static void Reflect(dv::TypeBuilder<JumpPoints>& b) { b.Field("Points", &JumpPoints::Points); }
};

} // namespace Duskvane
