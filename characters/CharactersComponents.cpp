// Every component class of characters/ and every AI state class (made by name from saves); a new
// one is one more line here. Managers (one per scene, found through dv::Managers) register as such.
#include "characters/CharactersComponents.h"

#include "characters/BeastController.h"
#include "characters/HPEffect.h"
#include "characters/NPCSpawner.h"
#include "characters/NonCombatantController.h"
#include "characters/NonCombatantPoint.h"
#include "characters/NpcLevelIndicator.h"
#include "characters/PeopleController.h"
#include "characters/SafeZone.h"
#include "characters/SafeZonesManager.h"
#include "characters/SniperBullet.h"
#include "characters/SniperController.h"
#include "characters/SpawnZone.h"
#include "characters/ai/BeastAttack.h"
#include "characters/ai/BeastIdleState.h"
#include "characters/ai/BeastPacificWalk.h"
#include "characters/ai/BeastTargetConvergence.h"
#include "characters/ai/ConvergenceGuardingState.h"
#include "characters/ai/DeadState.h"
#include "characters/ai/GuardingState.h"
#include "characters/ai/PeopleAttackAfterGuardingState.h"
#include "characters/ai/PeopleAttackAfterIdleState.h"
#include "characters/ai/PeopleIdleState.h"
#include "characters/ai/PeopleTargetConvergenceState.h"
#include "engine/assets/ComponentRegistry.h"

namespace Duskvane {

// Fills two registries: one for components, keyed by type, and one for AI states, keyed by a
// string. It has to run before a scene or a save asks for one of these classes. Components go
// through Register or RegisterManager according to whether they are managers, while a state is
// entered as a name with a function that makes it. No component or state is created here.
void RegisterCharactersComponents() {
    using R = dv::ComponentRegistry;
    R::Register<BeastController>();
    R::Register<NPC::HPEffect>();
    // The spawner is a manager because characters reach it through NPCSpawner::Instance() when
    // they look for enemies, rather than through a reference of their own.
    R::RegisterManager<NPCSpawner>();
    R::Register<NonCombatantController>();
    R::Register<NonCombatantPoint>();
    R::Register<NpcLevelIndicator>();
    R::Register<PeopleController>();
    R::Register<SafeZone>();
    // Also a manager: the player's shelter is a question about the scene as a whole, asked by
    // characters that hold no link to a zone.
    R::RegisterManager<SafeZonesManager>();
    R::Register<SniperBullet>();
    R::Register<SniperController>();
    R::Register<SpawnZone>();

    // The AI states, by the names saves and transitions use.
    AI::State::Register("BeastAttack", &AI::MakeState<AI::BeastAttack>);
    // The string is kept apart from the class name. A class can be renamed freely as long as its
    // string stays, but changing the string cuts off saves that hold the old one.
    AI::State::Register("BeastIdleState", &AI::MakeState<AI::BeastIdleState>);
    AI::State::Register("BeastPacificWalk", &AI::MakeState<AI::BeastPacificWalk>);
    AI::State::Register("BeastTargetConvergence", &AI::MakeState<AI::BeastTargetConvergence>);
    AI::State::Register("ConvergenceGuardingState", &AI::MakeState<AI::ConvergenceGuardingState>);
    // BeastController::Update makes this state directly by type, so the name here serves lookups
    // by string.
    AI::State::Register("DeadState", &AI::MakeState<AI::DeadState>);
    AI::State::Register("GuardingState", &AI::MakeState<AI::GuardingState>);
    AI::State::Register("PeopleAttackAfterGuardingState", &AI::MakeState<AI::PeopleAttackAfterGuardingState>);
    AI::State::Register("PeopleAttackAfterIdleState", &AI::MakeState<AI::PeopleAttackAfterIdleState>);
    AI::State::Register("PeopleIdleState", &AI::MakeState<AI::PeopleIdleState>);
    AI::State::Register("PeopleTargetConvergenceState", &AI::MakeState<AI::PeopleTargetConvergenceState>);
}

} // namespace Duskvane
