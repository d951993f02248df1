// The component classes of core/, registered at start-up (docs/architecture.md).
#pragma once

namespace Duskvane {

void RegisterCoreComponents();

} // namespace Duskvane
