// Runs the canvases' layout and caching once a frame, in the Render step. The first canvas enabled
// makes one for its engine; the renderer and the event system also bring canvases up to date
// before they draw or cast rays, so neither ever sees a stale layout.
#pragma once

#include "engine/core/Engine.h"

namespace dv {

class CanvasUpdateSystem : public EngineSystem {
public:
    /// The system of `engine`, made and registered on first use.
    static CanvasUpdateSystem& Of(Engine& engine);
    void Render() override;
};

} // namespace dv
