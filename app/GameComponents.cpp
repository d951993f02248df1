/*
 * Registers the engine's component classes, then those of each game folder, and installs the
 * game's layer names in between, so that asset files can refer to them.
 */
#include "app/GameComponents.h"

#include "app/SandboxDrifter.h"
#include "characters/CharactersComponents.h"
#include "core/CoreComponents.h"
#include "core/GameLayers.h"
#include "engine/assets/ComponentRegistry.h"
#include "items/ItemsComponents.h"
#include "menu/MenuComponents.h"
#include "persistence/PersistenceComponents.h"
#include "player/PlayerComponents.h"
#include "services/ServicesComponents.h"
#include "story/StoryComponents.h"
#include "text/TextComponents.h"
#include "ui/UiComponents.h"
#include "world/WorldComponents.h"

namespace Duskvane {

void RegisterGameComponents() {
    // Makes repeated calls harmless. The flag is set before the work starts, so it tells that
    // registration has begun, not that it is complete; a second thread must not rely on it.
    static bool registered = false;
    if (registered) return;
    registered = true;
    dv::RegisterEngineComponents();
    // Scene and template files name the game's layers.
    GameLayers::Install();
    // Bottom layer first, as in docs/architecture.md.
    RegisterCoreComponents();
    // A new game folder's list gets its call in this sequence, at the place of its layer.
    RegisterServicesComponents();
    RegisterTextComponents();
    RegisterWorldComponents();
    RegisterItemsComponents();
    RegisterPlayerComponents();
    RegisterCharactersComponents();
    RegisterStoryComponents();
    RegisterPersistenceComponents();
    RegisterUiComponents();
    RegisterMenuComponents();
    // The sandbox scene's test walker.
    dv::ComponentRegistry::Register<SandboxDrifter>();
}

} // namespace Duskvane
