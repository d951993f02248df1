// The component classes of story/, registered at start-up (docs/architecture.md).
#pragma once

namespace Duskvane {

void RegisterStoryComponents();

} // namespace Duskvane
