// A test mover: once Space has gone down, its object drifts along the world's left at 5 units a
// second.
#pragma once

#include "core/MyBehaviour.h"

namespace Duskvane {

class SimpleMove : public MyBehaviour {
public:
    static constexpr float speed = 5;

    bool started = false;
    void Update() override;
};

} // namespace Duskvane
