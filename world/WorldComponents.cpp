// Every component class of world/; a new one is one more line here. Managers (one per scene,
// found through dv::Managers) register as such.
#include "world/WorldComponents.h"

#include "engine/assets/ComponentRegistry.h"
#include "world/AnimatedWater.h"
#include "world/BarrierFog.h"
#include "world/BoundaryMessage.h"
#include "world/CampGateLeaves.h"
#include "world/GameTimeManager.h"
#include "world/GateManager.h"
#include "world/GateTrigger.h"
#include "world/GramophoneInVillage.h"
#include "world/JumpPoints.h"
#include "world/JumpToLevel.h"
#include "world/LightmapBlender.h"
#include "world/LoadLevelProgress.h"
#include "world/NatureMaterialsPainter.h"
#include "world/SoundManager.h"
#include "world/SoundStepsManager.h"
#include "world/StepTypeTrigger.h"
#include "world/StepsSfxBySurfacesManager.h"
#include "world/TerrainGround.h"

namespace Duskvane {

// Has to run before a scene that uses these components is loaded, since the registry is how they
// become known by type.
void RegisterWorldComponents() {
    using R = dv::ComponentRegistry;
    R::Register<AnimatedWater>();
    R::Register<GramophoneInVillage>();
    // SoundManager::Instance() finds its object through dv::Managers, hence the manager
    // registration; the two footstep managers below work the same way.
    R::RegisterManager<SoundManager>();
    R::RegisterManager<SoundStepsManager>();
    // A plain component, because a location can hold several such volumes, each with its own tag.
    R::Register<StepTypeTrigger>();
    R::RegisterManager<Level::StepsSfxBySurfacesManager>();
    R::Register<BarrierFog>();
    R::Register<BoundaryMessage>();
    R::Register<CampGateLeaves>();
    R::RegisterManager<GateManager>();
    R::Register<GateTrigger>();
    R::RegisterManager<JumpPoints>();
    R::Register<JumpToLevel>();
    R::RegisterManager<LoadLevelProgress>();
    R::Register<TerrainGround>();
    R::RegisterManager<GameTimeManager>();
    R::RegisterManager<LightmapBlender>();
    // Registered plainly although it serves the whole scene: it offers no Instance() and does its
    // work from its own callbacks.
    R::Register<NatureMaterialsPainter>();
}

} // namespace Duskvane
