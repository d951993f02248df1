// The highlight band around an object: its shapes are first marked in the stencil buffer, then
// drawn again pushed outwards by `width` pixels (each vertex away from its mesh's centre, so the
// shell has no cracks at hard edges) only where nothing was marked. Skinned figures are posed by
// their bones first, so the band follows the animation. The band is drawn on top of
// everything, so a highlighted item also shows behind grass or a fence.
#pragma once

#include "engine/frontend/GlMeshCache.h"
#include "engine/frontend/GlProgram.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"

#include <vector>

namespace dv {

struct RenderView;

class OutlineRenderer {
public:
    struct Shape {
        const GlMesh* mesh;
        Matrix4x4 model;
        Vector3 localCenter;
        std::vector<Matrix4x4> bones; ///< a skinned mesh's pose; empty for a plain mesh
    };

    bool Init();
    void Draw(const RenderView& view, const std::vector<Shape>& shapes, const Color& color, float width);

private:
    GlProgram program_;
    GlProgram skinnedProgram_; ///< the same, posed by the bones as the figure is drawn
};

} // namespace dv
