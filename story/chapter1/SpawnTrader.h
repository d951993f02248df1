// Phase 8 in the village: the trader is back at his place, and the gate guard's talk moves on.
#pragma once

#include "core/MyBehaviour.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/math/Vector3.h"

#include <string>

namespace Duskvane {

class SpawnTrader : public dv::ComponentT<SpawnTrader, MyBehaviour> {
public:
    // Scene data.
    std::string traderName = "npc_people_trader";
    dv::Vector3 traderPos{0, 0, 0};
    dv::Vector3 traderRot{0, 0, 0}; ///< Euler degrees of the way he faces at his post
    std::string gateSecurityName = "npc_people_gate_security";

    void Start() override;
    static void Reflect(dv::TypeBuilder<SpawnTrader>& b) {
        b.Field("traderName", &SpawnTrader::traderName)
            .Field("traderPos", &SpawnTrader::traderPos)
            .Field("traderRot", &SpawnTrader::traderRot)
            .Field("gateSecurityName", &SpawnTrader::gateSecurityName);
    }
};

} // namespace Duskvane
