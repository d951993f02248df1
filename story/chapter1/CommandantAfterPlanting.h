// Phase 7 in the cave: back before the commandant, who now speaks of the trader.
#pragma once

#include "core/MyBehaviour.h"
#include "engine/assets/TypeBuilder.h"

#include <string>

namespace Duskvane {

class CommandantAfterPlanting : public dv::ComponentT<CommandantAfterPlanting, MyBehaviour> {
public:
    std::string commandantName = "npc_people_comendant"; ///< scene data

    void Start() override;
    void Update() override;
    static void Reflect(dv::TypeBuilder<CommandantAfterPlanting>& b) {
        b.Field("commandantName", &CommandantAfterPlanting::commandantName);
    }

private:
    bool found = false;
    int framesSinceStart = 0;
};

} // namespace Duskvane
