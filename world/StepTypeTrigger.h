// A volume where the player's footsteps sound as one surface whatever the ground says: a wooden
// bridge over a grassy bank, a shallow ford.
#pragma once

#include "core/MyBehaviour.h"
#include "engine/assets/TypeBuilder.h"

#include <string>

namespace Duskvane {

class StepTypeTrigger : public dv::ComponentT<StepTypeTrigger, MyBehaviour> {
public:
    std::string tagToOverride; ///< scene data: a surface tag of the footstep table

    void OnTriggerEnter(dv::Collider& other) override;
    void OnTriggerExit(dv::Collider& other) override;
    static void Reflect(dv::TypeBuilder<StepTypeTrigger>& b) {
        b.Field("tagToOverride", &StepTypeTrigger::tagToOverride);
    }
};

} // namespace Duskvane
