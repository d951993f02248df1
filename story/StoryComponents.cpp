// Every component class of story/; a new one is one more line here. Managers (one per scene,
// found through dv::Managers) register as such.
#include "story/StoryComponents.h"

#include "engine/assets/ComponentRegistry.h"
#include "story/CampGateScripts.h"
#include "story/StoryManager.h"
#include "story/WakeUpCamera.h"
#include "story/chapter1/AfterPlanting.h"
#include "story/chapter1/AfterWolfInForestDead.h"
#include "story/chapter1/BlockPlayerInCave.h"
#include "story/chapter1/CaveSpawn.h"
#include "story/chapter1/Chapter1DialogScripts.h"
#include "story/chapter1/CommandantAfterPlanting.h"
#include "story/chapter1/FindingTrader.h"
#include "story/chapter1/FindingTraderItems.h"
#include "story/chapter1/ForestPatrolPhases.h"
#include "story/chapter1/PickMedAndPipe.h"
#include "story/chapter1/Planting.h"
#include "story/chapter1/SpawnMonsterInForest.h"
#include "story/chapter1/SpawnTrader.h"
#include "story/chapter1/VilageBaseBlackout.h"
#include "text/DialogScripts.h"

namespace Duskvane {

// Fills two registries. Each class here goes into the component registry, and the ones registered
// with DialogScripts go there as well, under a text name. A new script of that second kind
// therefore needs two lines, one in each registry.
void RegisterStoryComponents() {
    using R = dv::ComponentRegistry;
    // The one class registered as a manager: StoryManager::Instance() looks it up through
    // dv::Managers, unlike the plain components below.
    R::RegisterManager<StoryManager>();
    R::Register<WakeUpCamera>();
    R::Register<PickMedAndPipe>();
    R::Register<SpawnMonsterInForest>();
    R::Register<AfterWolfInForestDead>();
    R::Register<VilageBaseBlackout>();
    R::Register<CaveSpawn>();
    R::Register<BlockPlayerInCave>();
    R::Register<Planting>();
    R::Register<AfterPlanting>();
    R::Register<CommandantAfterPlanting>();
    R::Register<SpawnTrader>();
    R::Register<FindingTrader>();
    R::Register<FindingTraderItems>();
    R::Register<MovingPlantedFromJail>();
    R::Register<MovingToCommandantAterPlanting>();
    R::Register<MovingToTraderSpeaking>();
    R::Register<SpawnTraderItems>();
    R::Register<TraderToComandant>();
    R::Register<DialogWithComendant>();
    R::Register<ForestGroupMeeting>();
    R::Register<SpawnGroupInForest>();
    R::Register<KillMonstersInForest>();
    R::Register<SpawnGroupFromForestAfterVilage>();
    R::Register<SpeakWithCommendantAfterKillMonsters>();
    R::Register<SpawnForestGroup>();
    R::Register<JumpToForestWithGroup>();
    R::Register<JumpToVilageAfterKillMonsters>();
    // The text is a key separate from the class, and the compiler does not compare the two. In
    // each line it repeats the class name letter for letter, odd spellings such as "Ater" and
    // "Vilage" included, so renaming a class leaves its key as it was unless the text is edited
    // too.
    DialogScripts::Register<SpawnForestGroup>("SpawnForestGroup");
    DialogScripts::Register<JumpToForestWithGroup>("JumpToForestWithGroup");
    DialogScripts::Register<JumpToVilageAfterKillMonsters>("JumpToVilageAfterKillMonsters");
    DialogScripts::Register<MovingPlantedFromJail>("MovingPlantedFromJail");
    DialogScripts::Register<MovingToCommandantAterPlanting>("MovingToCommandantAterPlanting");
    DialogScripts::Register<MovingToTraderSpeaking>("MovingToTraderSpeaking");
    DialogScripts::Register<SpawnTraderItems>("SpawnTraderItems");
    DialogScripts::Register<TraderToComandant>("TraderToComandant");
    // The gate scripts follow the same pattern: first the component registration, then the dialog
    // name for the same class.
    R::Register<CampGateTrue>();
    R::Register<CampGateFalse>();
    DialogScripts::Register<CampGateTrue>("CampGateTrue");
    DialogScripts::Register<CampGateFalse>("CampGateFalse");
}

} // namespace Duskvane
