// Phase 3 in the cave jail: the commandant comes to the bars to speak with the prisoner.
#pragma once

#include "core/MyBehaviour.h"
#include "engine/assets/TypeBuilder.h"

namespace Duskvane {

class CaveSpawn : public dv::ComponentT<CaveSpawn, MyBehaviour> {
public:
    void Start() override;
    static void Reflect(dv::TypeBuilder<CaveSpawn>&) {}
};

} // namespace Duskvane
