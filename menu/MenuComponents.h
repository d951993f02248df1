// The component classes of menu/, registered at start-up (docs/architecture.md).
#pragma once

namespace Duskvane {

void RegisterMenuComponents();

} // namespace Duskvane
