// Makes the ground of a location solid: the height field a Terrain draws from its heightmap is
// copied into the TerrainCollider on the same object, so what the player sees is what he walks on.
#pragma once

#include "core/MyBehaviour.h"
#include "engine/assets/TypeBuilder.h"

namespace Duskvane {

class TerrainGround : public dv::ComponentT<TerrainGround, MyBehaviour> {
public:
    /// Copies the terrain's heights into the collider; false (logged) when either is missing.
    bool Apply();

    void Awake() override { Apply(); }
    static void Reflect(dv::TypeBuilder<TerrainGround>&) {}
};

} // namespace Duskvane
