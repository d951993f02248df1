// The component classes of world/, registered at start-up (docs/architecture.md).
#pragma once

namespace Duskvane {

void RegisterWorldComponents();

} // namespace Duskvane
