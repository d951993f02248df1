// A volume on one side of the camp gate: the player walking in tells the gate manager that he
// comes to enter the camp or to leave it.
#pragma once

#include "core/MyBehaviour.h"
#include "engine/assets/EnumNames.h"
#include "engine/assets/TypeBuilder.h"

namespace Duskvane {

class GateTrigger : public dv::ComponentT<GateTrigger, MyBehaviour> {
public:
    enum class TriggerType { EnterCamp = 0, ExitCamp = 1 };

    TriggerType type = TriggerType::EnterCamp;

    void OnTriggerEnter(dv::Collider& other) override;
    static void Reflect(dv::TypeBuilder<GateTrigger>& b);
};

DV_ENUM_NAMES(GateTrigger::TriggerType, {"EnterCamp", GateTrigger::TriggerType::EnterCamp},
              {"ExitCamp", GateTrigger::TriggerType::ExitCamp})

} // namespace Duskvane
