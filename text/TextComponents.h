// The component classes of text/, registered at start-up (docs/architecture.md).
#pragma once

namespace Duskvane {

void RegisterTextComponents();

} // namespace Duskvane
