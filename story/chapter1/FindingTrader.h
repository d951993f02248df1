// Phase 9 in the village: find the trader.
#pragma once

#include "core/MyBehaviour.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"

#include <string>

namespace Duskvane {

class FindingTrader : public dv::ComponentT<FindingTrader, MyBehaviour> {
public:
    // Scene data.
    std::string traderName = "npc_people_trader";
    dv::Handle<dv::GameObject> target; ///< where to point instead of the trader, when set

    void Start() override;
    static void Reflect(dv::TypeBuilder<FindingTrader>& b) {
        b.Field("traderName", &FindingTrader::traderName).Field("target", &FindingTrader::target);
    }

private:
    dv::Routine Guide();
};

} // namespace Duskvane
