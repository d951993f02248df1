// A vertex array for triangles rebuilt every frame (interface quads, glyphs): per vertex a 2D
// position (0), texture coordinates (1) and an RGBA colour (2), eight floats in all.
#pragma once

#include <epoxy/gl.h>

#include <vector>

namespace dv {

class GlStreamedVertices {
public:
    static constexpr int FloatsPerVertex = 8;

    GlStreamedVertices() = default;
    ~GlStreamedVertices();
    GlStreamedVertices(const GlStreamedVertices&) = delete;
    GlStreamedVertices& operator=(const GlStreamedVertices&) = delete;

    void Init();
    /// Binds the array (and its buffer, for Draw).
    void Bind() const;
    /// Uploads the vertices and draws them as triangles; the array must be bound.
    void Draw(const std::vector<float>& vertices) const;

private:
    GLuint vao_ = 0, vbo_ = 0;
};

} // namespace dv
