// The component classes of services/, registered at start-up (docs/architecture.md).
#pragma once

namespace Duskvane {

void RegisterServicesComponents();

} // namespace Duskvane
