#include "engine/ui/CanvasUpdateSystem.h"

#include "engine/ui/Canvas.h"

namespace dv {

void CanvasUpdateSystem::Render() { Canvas::ForceUpdateCanvases(); }

} // namespace dv
