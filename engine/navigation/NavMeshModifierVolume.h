// A box whose walkable ground is baked into an area of its own, so that queries and agents can
// leave it out by their area mask, or the game can close it for a while (NavMesh::SetAreaEnabled):
// a gateway, a bridge. Area 0 is the ordinary walkable ground; areas run from 1 to 15.
#pragma once

#include "engine/assets/TypeBuilder.h"
#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

namespace dv {

class NavMeshModifierVolume : public Component {
public:
    static constexpr int MaxArea = 15;

    Vector3 size{1, 1, 1};
    Vector3 center;
    int area = 1;

    static void Reflect(TypeBuilder<NavMeshModifierVolume>& b);
};

} // namespace dv
