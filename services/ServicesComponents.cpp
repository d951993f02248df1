// Every component class of services/; a new one is one more line here. Managers (one per scene,
// found through dv::Managers) register as such.
#include "services/ServicesComponents.h"

#include "engine/assets/ComponentRegistry.h"
#include "services/FPSCount.h"
#include "services/FpsTracker.h"

namespace Duskvane {

void RegisterServicesComponents() {
    using R = dv::ComponentRegistry;
    R::Register<FPSCount>();
    R::RegisterManager<FpsTracker>();
}

} // namespace Duskvane
