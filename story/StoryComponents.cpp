// Every component class of story/; a new one is one more line here. Managers (one per scene,
// found through dv::Managers) register as such.
#include "story/StoryComponents.h"

#include "engine/assets/ComponentRegistry.h"
#include "story/CampGateScripts.h"
#include "story/StoryManager.h"
#include "story/WakeUpCamera.h"
#include "story/chapter1/AfterWolfInForestDead.h"
#include "story/chapter1/PickMedAndPipe.h"
#include "story/chapter1/SpawnMonsterInForest.h"
#include "story/chapter1/VilageBaseBlackout.h"
#include "text/DialogScripts.h"

namespace Duskvane {

void RegisterStoryComponents() {
    using R = dv::ComponentRegistry;
    R::RegisterManager<StoryManager>();
    R::Register<WakeUpCamera>();
    R::Register<PickMedAndPipe>();
    R::Register<SpawnMonsterInForest>();
    R::Register<AfterWolfInForestDead>();
    R::Register<VilageBaseBlackout>();
    R::Register<CampGateTrue>();
    R::Register<CampGateFalse>();
    DialogScripts::Register<CampGateTrue>("CampGateTrue");
    DialogScripts::Register<CampGateFalse>("CampGateFalse");
}

} // namespace Duskvane
