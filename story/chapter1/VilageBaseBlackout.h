// Phase 2 at the village: the camp is near; walking up to it ends in a blackout, and the player
// wakes in the cave jail.
#pragma once

#include "core/MyBehaviour.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"

namespace Duskvane {

class VilageBaseBlackout : public dv::ComponentT<VilageBaseBlackout, MyBehaviour> {
public:
    dv::Handle<dv::GameObject> blackoutEffect; ///< scene data: its animator ends in the state "End"

    void Start() override;
    void OnTriggerEnter(dv::Collider& other) override;
    static void Reflect(dv::TypeBuilder<VilageBaseBlackout>& b) {
        b.Field("blackoutEffect", &VilageBaseBlackout::blackoutEffect);
    }

private:
    dv::Routine AfterBlackout();

    dv::RoutineHandle help;
    bool entered = false;
};

} // namespace Duskvane
