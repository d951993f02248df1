// The component classes of player/, registered at start-up (docs/architecture.md).
#pragma once

namespace Duskvane {

void RegisterPlayerComponents();

} // namespace Duskvane
