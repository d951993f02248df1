// The scripts chapter one's talks start: each acts one step after its dialog closed, on the game
// manager's object, and then stays there inert (SpawnTraderItems removes itself).
#pragma once

#include "core/MyBehaviour.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/core/Routine.h"
#include "text/ILaunchFromDialog.h"

namespace Duskvane {

/// The commandant sends the prisoner to plant the camp's field.
class MovingPlantedFromJail : public dv::ComponentT<MovingPlantedFromJail, MyBehaviour>,
                              public ILaunchFromDialog {
public:
    static constexpr const char* sproutsTemplate = "nouse_sprouts_food_start_game";
    static constexpr int sproutsCount = 3;
    static constexpr const char* checkpointName = "plantingOnSwamp";

    std::string NextAction() override { return {}; }
    void Start() override;
    static void Reflect(dv::TypeBuilder<MovingPlantedFromJail>&) {}
};

/// Done planting: back to the commandant in the cave.
class MovingToCommandantAterPlanting : public dv::ComponentT<MovingToCommandantAterPlanting, MyBehaviour>,
                                       public ILaunchFromDialog {
public:
    std::string NextAction() override { return {}; }
    void Start() override;
    static void Reflect(dv::TypeBuilder<MovingToCommandantAterPlanting>&) {}
};

/// The commandant sends him to find the trader in the village.
class MovingToTraderSpeaking : public dv::ComponentT<MovingToTraderSpeaking, MyBehaviour>,
                               public ILaunchFromDialog {
public:
    std::string NextAction() override { return {}; }
    void Start() override;
    static void Reflect(dv::TypeBuilder<MovingToTraderSpeaking>&) {}
};

/// The trader asks for his two lost things.
class SpawnTraderItems : public dv::ComponentT<SpawnTraderItems, MyBehaviour>, public ILaunchFromDialog {
public:
    static constexpr const char* NpcTraderName = "npc_people_trader";
    static constexpr const char* NpcGateSecurity = "npc_people_gate_security";
    static constexpr const char* checkpointName = "findingTraderItems";

    std::string NextAction() override { return {}; }
    void Start() override;
    static void Reflect(dv::TypeBuilder<SpawnTraderItems>&) {}

private:
    dv::Routine RemoveNextFrame();
};

/// The trader has his things back and sends word to the commandant, who comes to the village.
class TraderToComandant : public dv::ComponentT<TraderToComandant, MyBehaviour>, public ILaunchFromDialog {
public:
    std::string NextAction() override { return {}; }
    void Start() override;
    static void Reflect(dv::TypeBuilder<TraderToComandant>&) {}
};

/// The commandant sends the player to the patrol's captain in the camp.
class SpawnForestGroup : public dv::ComponentT<SpawnForestGroup, MyBehaviour>, public ILaunchFromDialog {
public:
    std::string NextAction() override { return {}; }
    void Start() override;
    static void Reflect(dv::TypeBuilder<SpawnForestGroup>&) {}
};

/// The captain takes the player along to the forest.
class JumpToForestWithGroup : public dv::ComponentT<JumpToForestWithGroup, MyBehaviour>,
                              public ILaunchFromDialog {
public:
    static constexpr const char* checkpointName = "killForestMonsters";

    std::string NextAction() override { return {}; }
    void Start() override;
    static void Reflect(dv::TypeBuilder<JumpToForestWithGroup>&) {}
};

/// The fight is over: whoever of the patrol still stands walks back to the camp with the player.
class JumpToVilageAfterKillMonsters : public dv::ComponentT<JumpToVilageAfterKillMonsters, MyBehaviour>,
                                      public ILaunchFromDialog {
public:
    std::string NextAction() override { return {}; }
    void Start() override;
    static void Reflect(dv::TypeBuilder<JumpToVilageAfterKillMonsters>&) {}
};

} // namespace Duskvane
