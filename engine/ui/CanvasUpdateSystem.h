// Runs the canvases' layout and caching once a frame, in the Render step: register it before the
// renderer so that what is drawn is this frame's layout. The event system also brings canvases up
// to date before it casts rays, so input never sees a stale layout.
#pragma once

#include "engine/core/Engine.h"

namespace dv {

class CanvasUpdateSystem : public EngineSystem {
public:
    void Render() override;
};

} // namespace dv
