/*
 * Init records the vertex layout once; after that, Bind and then Draw replace the buffer's
 * contents and draw them.
 */
#include "engine/frontend/GlStreamedVertices.h"

namespace dv {

GlStreamedVertices::~GlStreamedVertices() {
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
}

void GlStreamedVertices::Init() {
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // 32 bytes per vertex, with position at byte 0, texture coordinates at 8 and colour at 16.
    const GLsizei stride = FloatsPerVertex * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(2 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(4 * sizeof(float)));
    glBindVertexArray(0);
}

void GlStreamedVertices::Bind() const {
    glBindVertexArray(vao_);
    // A vertex array does not restore this binding, and Draw's upload goes to whichever buffer is
    // bound here.
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
}

void GlStreamedVertices::Draw(const std::vector<float>& vertices) const {
    if (vertices.empty()) return;
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(float)), vertices.data(),
                 GL_STREAM_DRAW);
    // 48 floats are 6 vertices, or two triangles.
    glDrawArrays(GL_TRIANGLES, 0, GLsizei(vertices.size() / FloatsPerVertex));
}

} // namespace dv
