// The component classes of characters/ and the AI's state classes, registered at start-up
// (docs/architecture.md).
#pragma once

namespace Duskvane {

void RegisterCharactersComponents();

} // namespace Duskvane
