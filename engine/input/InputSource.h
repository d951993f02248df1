// Something that feeds input events in just before a frame's input is latched (an automation
// script, the front end's device pump), so what it injects for frame N is seen in frame N.
#pragma once

#include <cstdint>

namespace dv {

class InputSystem;

class InputSource {
public:
    virtual ~InputSource() = default;
    /// Called at the start of every frame with that frame's number (Time::FrameCount()).
    virtual void PumpInput(InputSystem& input, int64_t frame) = 0;
};

} // namespace dv
