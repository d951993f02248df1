// Phase 4 in the cave jail: the prisoner cannot move; he faces the commandant, who stops where he
// stands, until they have talked.
#pragma once

#include "core/MyBehaviour.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/core/Routine.h"

namespace Duskvane {

class PeopleController;

class BlockPlayerInCave : public dv::ComponentT<BlockPlayerInCave, MyBehaviour> {
public:
    static constexpr const char* commandantName = "npc_people_comendant";

    void Start() override;
    void Update() override;
    void OnDisable() override;
    static void Reflect(dv::TypeBuilder<BlockPlayerInCave>&) {}

private:
    dv::Routine TurnAfterAFrame();

    dv::Handle<PeopleController> commandant;
    bool lookedUp = false, helpShown = false, dialogSeen = false;
};

} // namespace Duskvane
