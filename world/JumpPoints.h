// The places of a location where the player can appear: index i is jump point i, named by travel
// saves and the location's exits.
#pragma once

#include "core/MyBehaviour.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/core/Transform.h"

#include <optional>
#include <vector>

namespace Duskvane {

class JumpPoints : public dv::ComponentT<JumpPoints, MyBehaviour> {
public:
    static JumpPoints* Instance() { return instance.Get(); }

    std::vector<dv::Handle<dv::Transform>> Points;

    /// The transform of jump point `index`, or null when the index lies outside Points or names
    /// a point that is gone.
    dv::Transform* Point(int index) const;

    void Awake() override { instance = this; }
    static void Reflect(dv::TypeBuilder<JumpPoints>& b) { b.Field("Points", &JumpPoints::Points); }

private:
    static inline dv::Handle<JumpPoints> instance;
};

} // namespace Duskvane
