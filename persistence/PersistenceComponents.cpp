// Every component class of persistence/; a new one is one more line here. Managers (one per scene,
// found through dv::Managers) register as such.
#include "persistence/PersistenceComponents.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/scene/AssetValidator.h"
#include "persistence/ChestsManager.h"
#include "persistence/LoadGameManager.h"
#include "persistence/LocationContentCheck.h"
#include "persistence/SaveGameManager.h"
#include "persistence/SavedCachesService.h"

namespace Duskvane {

void RegisterPersistenceComponents() {
    using R = dv::ComponentRegistry;
    R::RegisterManager<ChestsManager>();
    ChestsManager::AnswerChestRequests();
    R::RegisterManager<Level::SavedCachesService>();
    R::RegisterManager<LoadGameManager>();
    R::RegisterManager<SaveGameManager>();
    dv::AssetValidator::AddCheck("locations", LocationContentCheck::Run);
}

} // namespace Duskvane
