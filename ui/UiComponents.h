// The component classes of ui/, registered at start-up (docs/architecture.md).
#pragma once

namespace Duskvane {

void RegisterUiComponents();

} // namespace Duskvane
