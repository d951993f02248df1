// What the look-around code asks of an on-screen rotation input (the rotation stick or the free
// touch area), so the player can switch between the two in the settings.
#pragma once

#include "engine/math/Vector2.h"

namespace Duskvane {

class IMovementController {
public:
    virtual ~IMovementController() = default;
    /// Ends the current touch as if the finger had lifted.
    virtual void ForceRelease() = 0;
    /// Each axis in -1..1 over the control's usual range.
    virtual dv::Vector2 GetNormalizedPosition() = 0;
    /// A finger is on the control.
    virtual bool IsUsingNow() const = 0;
};

} // namespace Duskvane
