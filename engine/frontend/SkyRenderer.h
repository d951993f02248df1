// Draws a two-set six-sided sky around the camera: each side shows "_<Side>Tex1" cross-faded to
// "_<Side>Tex2" by "_Blend", tinted by "_Tint" and turned about the vertical by "_Rotation"
// degrees. Sides as seen from inside, upright: Front +Z, Back -Z, Left -X, Right +X; Up's bottom
// edge and Down's top edge meet Front. A side without a texture shows mid grey.
#pragma once

#include "engine/frontend/GlProgram.h"
#include "engine/frontend/GlTextureCache.h"

namespace dv {

class Material;
struct RenderView;

class SkyRenderer {
public:
    explicit SkyRenderer(GlTextureCache& textures) : textures_(textures) {}
    ~SkyRenderer();
    SkyRenderer(const SkyRenderer&) = delete;
    SkyRenderer& operator=(const SkyRenderer&) = delete;

    bool Init();
    /// Fills the viewport behind everything (depth is left untouched).
    void Draw(const RenderView& view, const Material& sky);

private:
    GlTextureCache& textures_;
    GlProgram program_; ///< two sets cross-faded
    GlProgram single_;  ///< one set, while the blend rests at either end
    GLuint vao_ = 0, vbo_ = 0;
};

} // namespace dv
