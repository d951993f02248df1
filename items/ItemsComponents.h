// The component classes of items/, registered at start-up (docs/architecture.md).
#pragma once

namespace Duskvane {

void RegisterItemsComponents();

} // namespace Duskvane
