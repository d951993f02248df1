/*
 * Brings every root canvas up to date in the Render step, through a system obtained on demand per
 * engine.
 */
#include "engine/ui/CanvasUpdateSystem.h"

#include "engine/core/OnDemandSystem.h"
#include "engine/ui/Canvas.h"

namespace dv {

CanvasUpdateSystem& CanvasUpdateSystem::Of(Engine& engine) {
    return OnDemandSystem<CanvasUpdateSystem>(engine);
}

void CanvasUpdateSystem::Render() {
    Canvas::ForceUpdateCanvases();
}

} // namespace dv
