// The hook through which an Animator calls an animation event's method by name: a component that
// wants events derives from this and dispatches on the function name.
#pragma once

#include "engine/animation/AnimatorController.h"

namespace dv {

class AnimationEventReceiver {
public:
    virtual ~AnimationEventReceiver() = default;
    /// Runs the method named `e.functionName` and returns true, or returns false when this
    /// component has no method of that name.
    virtual bool OnAnimationEvent(const AnimationEvent& e) = 0;
};

} // namespace dv
