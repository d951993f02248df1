// The component classes of persistence/, registered at start-up (docs/architecture.md).
#pragma once

namespace Duskvane {

void RegisterPersistenceComponents();

} // namespace Duskvane
