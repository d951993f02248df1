// A scene that shows every piece the front end draws: a terrain with grass, fog and a two-set sky,
// lit objects (one lightmapped, one highlighted, one of glass, one turning), a 3D label, and an
// interface with Cyrillic rich text, a progress bar and a button that turns green when clicked.
// The windowed smoke test reads its pixels; the frame-rate benchmark scales it up.
#pragma once

#include "engine/core/Scene.h"

#include <memory>

namespace dv {

struct RenderTestSceneDef {
    int extraObjects = 0; ///< more lit objects on a grid around the middle (benchmarks)
    bool grass = true;
};

class RenderTestScene {
public:
    static constexpr const char* Name = "RenderTest";
    /// Built offline (not live); sets RenderSettings and Lightmaps for it.
    static std::unique_ptr<Scene> Build(const RenderTestSceneDef& def = {});
};

} // namespace dv
