// One finger on the screen in the current frame. A touch has exactly one phase per frame: it
// begins, then moves or stays, then ends (or is cancelled), each seen for at least one frame.
#pragma once

#include "engine/math/Vector2.h"

namespace dv {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;      ///< stable while the finger is down; the mouse as a touch is Input::kMouseFingerId
    Vector2 position;      ///< screen pixels from the bottom-left
    Vector2 deltaPosition; ///< movement since the last frame
    float deltaTime = 0;   ///< seconds since the touch last changed
    int tapCount = 1;
    TouchPhase phase = TouchPhase::Began;
};

} // namespace dv
