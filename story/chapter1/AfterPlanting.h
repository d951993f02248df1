// Phase 6 in the village: the field is planted; the exits stay shut and the minimap shows where
// the next talk waits.
#pragma once

#include "core/MyBehaviour.h"
#include "engine/assets/TypeBuilder.h"

namespace Duskvane {

class AfterPlanting : public dv::ComponentT<AfterPlanting, MyBehaviour> {
public:
    void Start() override;
    static void Reflect(dv::TypeBuilder<AfterPlanting>&) {}
};

} // namespace Duskvane
