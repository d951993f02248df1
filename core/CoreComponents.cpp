// Every component class of core/; a new one is one more line here. Managers (one per scene,
// found through dv::Managers) register as such.
#include "core/CoreComponents.h"

#include "core/AudioManager.h"
#include "core/GameManager.h"
#include "core/GamepadUIList.h"
#include "core/GraphicsQualityManager.h"
#include "core/RenderByGraphicsLevelController.h"
#include "engine/assets/ComponentRegistry.h"

namespace Duskvane {

void RegisterCoreComponents() {
    using R = dv::ComponentRegistry;
    R::RegisterManager<AudioManager>();
    R::RegisterManager<GameManager>();
    R::Register<GamepadUIList>();
    R::RegisterManager<GraphicsQualityManager>();
    R::Register<MainMenuGraphicsQualityManager>();
    R::Register<RenderByGraphicsLevelController>();
}

} // namespace Duskvane
