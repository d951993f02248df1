// Grass tufts over a terrain, scattered on a jittered grid around the camera up to the terrain's
// detailObjectDistance (times QualitySettings lodBias / 2) and thinned by detailObjectDensity, as
// the graphics quality sets them. The scatter depends only on the cell, so tufts stay put as the
// camera moves.
#pragma once

#include "engine/frontend/GlProgram.h"

#include <vector>

namespace dv {

class Terrain;
struct RenderView;

class GrassRenderer {
public:
    GrassRenderer() = default;
    ~GrassRenderer();
    GrassRenderer(const GrassRenderer&) = delete;
    GrassRenderer& operator=(const GrassRenderer&) = delete;

    bool Init();
    /// Returns the number of tufts drawn.
    int Draw(const RenderView& view, const Terrain& terrain);

    static constexpr int MaxTufts = 40000;

private:
    GlProgram program_;
    GLuint vao_ = 0, vbo_ = 0, ibo_ = 0;
    int indexedTufts_ = 0;       ///< tufts the index buffer holds
    std::vector<float> corners_; ///< eight a tuft
};

} // namespace dv
